#pragma once
// The help window: a framed window over rows 7-23 into which the installed help-text routine (the
// overlay's ShowHelpText) draws a topic; F1 switches to the line-edit help (topic 15) and Esc comes
// back.
#include <cstdint>

namespace kestryn::iolib {

constexpr uint8_t HelpTopicPrefixQ = 13;
constexpr uint8_t HelpTopicPrefixJ = 14;
constexpr uint8_t HelpTopicLineEdit = 15;
constexpr uint8_t HelpTopicChord = 16;

// Opens the window on the topic and returns when it is closed; EditMode and the hot-key setting
// of the calling input are kept.
void ShowHelp(uint8_t topic);
void DrawHelpWindow();

// What draws a topic's text into the window. Installed once at start-up, the way the engine
// display is; before that (and after nullptr) the window stays empty.
using HelpTextRoutine = void (*)(uint8_t topic);
void SetHelpTextRoutine(HelpTextRoutine routine);

}  // namespace kestryn::iolib
