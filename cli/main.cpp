// Entry point of kestryn-calc.
int main() { return 0; }
