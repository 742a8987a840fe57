// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application object as the program sets it up at start: its title "Trobix" (the caption of the
// main window and of the general error report), its look, its fonts, the language of its texts, and
// the hint timing (a hint shows 50 ms after the mouse comes to rest and hides after 5000 ms).
//
// The windows were designed for "MS Sans Serif" 8 pt and "Arial"; Linux has neither, so the closest
// metric equivalents stand in at the pixel sizes the layout was made for.
#include <QFont>
#include <QSettings>

#include "gui/widgets/Language.h"

class QApplication;

// The organisation part of the settings' place: ~/.config/Trobix/Trobix.conf on Linux.
inline constexpr const char *kSettingsOrganization = "Trobix";

inline constexpr int kHintPauseMs = 50;
inline constexpr int kHintHidePauseMs = 5000;

// Title, look, fonts, the emblem and the texts of language, Trobix's and Qt's own (loaded into
// translators, which must outlive the application's windows).
void SetUpApplication(QApplication &app, TLanguageTranslators &translators,
                      TLanguage language = TLanguage::Russian);

// The user's settings of the program (the language, the recent projects), in the desktop's usual
// place for them, whatever the application object is called. Where a settings file is no ordinary
// file (a FIFO, a device, a folder), the settings are the defaults, kept in memory for this one
// QSettings and never written over what is there.
QSettings ProgramSettings();

// From now on every hint hides after kHintHidePauseMs.
void SetHintTiming(QApplication &app);

// "MS Sans Serif" 8 pt: an 11-pixel sans serif of the same widths.
QFont DesignFont();
// "Arial" at a pixel height.
QFont ArialFont(int pixelSize);
// "Tahoma" at a pixel height, where the system has it; otherwise its metric stand-in.
QFont TahomaFont(int pixelSize);
