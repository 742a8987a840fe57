// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A check of a compiled translation (.qm) before Qt is given it. Qt checks the file's magic and the
// lengths of its blocks, but a lookup trusts the records inside them: a damaged length sends it far
// past the file's end (a crash at the first translated text). The check walks every record that a
// lookup can reach and accepts only a file in which each of them stays inside its block.
#include <QByteArray>

// The largest translation taken; Trobix's own is a few tens of kilobytes.
inline constexpr qsizetype kLargestTranslationFile = qsizetype{4} << 20;

// Whether bytes are a translation file that Qt can look texts up in safely: the magic, the blocks
// inside the file, an index of sorted hashes whose every message lies inside the messages block with
// every field of it, the context table (where there is one) inside its block, and no dependencies
// on other files (which Qt would load unchecked).
bool IsSoundTranslation(const QByteArray &bytes);
