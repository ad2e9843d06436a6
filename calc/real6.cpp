#include "calc/real6.h"
