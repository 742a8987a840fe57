// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/TranslationFile.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

// The file's layout: the magic, then blocks of a tag byte, a big-endian 32-bit length and the data.
constexpr std::array<unsigned char, 16> kMagic = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                                  0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};
constexpr unsigned char kContextsBlock = 0x2f;
constexpr unsigned char kHashesBlock = 0x42;
constexpr unsigned char kMessagesBlock = 0x69;
constexpr unsigned char kDependenciesBlock = 0x96;
constexpr size_t kBlockHead = 5;
constexpr size_t kHashEntry = 8;  // the hash, then the message's offset in the messages block

// The fields of a message, each a tag byte and, for most, a 32-bit length and the bytes.
enum : unsigned char {
    kEndField = 1,
    kTranslationField = 3,
    kObsoleteFixedField = 5,
    kSourceTextField = 6,
    kContextField = 7,
    kCommentField = 8,
};

// A view of bytes whose every read is checked against its end.
struct TBlock {
    const unsigned char *data = nullptr;
    size_t size = 0;

    std::optional<uint32_t> Read32(size_t at) const {
        if (at > size || size - at < 4) return std::nullopt;
        return uint32_t{data[at]} << 24 | uint32_t{data[at + 1]} << 16 | uint32_t{data[at + 2]} << 8 |
               uint32_t{data[at + 3]};
    }
    std::optional<uint16_t> Read16(size_t at) const {
        if (at > size || size - at < 2) return std::nullopt;
        return static_cast<uint16_t>(data[at] << 8 | data[at + 1]);
    }
    bool Holds(size_t at, uint64_t length) const { return at <= size && length <= size - at; }
};

struct TBlocks {
    std::optional<TBlock> contexts, hashes, messages;
    bool dependencies = false;
};

// The blocks as Qt reads them: up to a zero tag or length, each inside the file.
std::optional<TBlocks> BlocksOf(const QByteArray &bytes) {
    const TBlock file{reinterpret_cast<const unsigned char *>(bytes.constData()),
                      static_cast<size_t>(bytes.size())};
    TBlocks blocks;
    size_t at = kMagic.size();
    while (file.size - at >= kBlockHead) {
        const unsigned char tag = file.data[at];
        const uint32_t length = *file.Read32(at + 1);
        at += kBlockHead;
        if (tag == 0 || length == 0) break;
        if (!file.Holds(at, length)) return std::nullopt;
        const TBlock block{file.data + at, length};
        if (tag == kContextsBlock) blocks.contexts = block;
        if (tag == kHashesBlock) blocks.hashes = block;
        if (tag == kMessagesBlock) blocks.messages = block;
        if (tag == kDependenciesBlock) blocks.dependencies = true;
        at += length;
    }
    return blocks;
}

// One message from its offset to its end field (or the block's end, where a lookup stops too). A
// field of a kind a lookup does not know ends the lookup there, as does an odd translation length.
bool IsSoundMessage(const TBlock &messages, size_t at) {
    while (at < messages.size) {
        const unsigned char field = messages.data[at++];
        if (field == kEndField) return true;
        if (field == kObsoleteFixedField) {
            if (!messages.Holds(at, 4)) return false;
            at += 4;
            continue;
        }
        if (field != kTranslationField && field != kSourceTextField && field != kContextField &&
            field != kCommentField)
            return true;
        const std::optional<uint32_t> length = messages.Read32(at);
        if (!length) return false;
        at += 4;
        if (field == kTranslationField && *length % 2 != 0) return true;
        // A comment's first byte is read even when it is empty.
        if (field == kCommentField && at >= messages.size) return false;
        if (!messages.Holds(at, *length)) return false;
        at += *length;
    }
    return true;
}

bool IsSoundIndex(const TBlock &hashes, const TBlock &messages) {
    if (hashes.size % kHashEntry != 0) return false;
    uint32_t previous = 0;
    for (size_t entry = 0; entry < hashes.size; entry += kHashEntry) {
        const uint32_t hash = *hashes.Read32(entry);
        const uint32_t offset = *hashes.Read32(entry + 4);
        if (hash < previous || offset >= messages.size || !IsSoundMessage(messages, offset)) return false;
        previous = hash;
    }
    return true;
}

// A table of 16-bit slotCount, each naming (in 16-bit units after the table) a list of length-prefixed
// context names that ends with a zero length.
bool IsSoundContextTable(const TBlock &contexts) {
    const std::optional<uint16_t> slotCount = contexts.Read16(0);
    if (!slotCount || *slotCount == 0 || !contexts.Holds(2, uint64_t{2} * *slotCount)) return false;
    const size_t lists = 2 + size_t{2} * *slotCount;
    for (size_t slot = 0; slot < *slotCount; ++slot) {
        const uint16_t start = *contexts.Read16(2 + 2 * slot);
        if (start == 0) continue;
        size_t at = lists + size_t{2} * start;
        for (;;) {
            if (at >= contexts.size) return false;
            const unsigned char length = contexts.data[at++];
            if (length == 0) break;
            if (!contexts.Holds(at, length)) return false;
            at += length;
        }
    }
    return true;
}

}  // namespace

bool IsSoundTranslation(const QByteArray &bytes) {
    if (bytes.size() <= static_cast<qsizetype>(kMagic.size()) || bytes.size() > kLargestTranslationFile ||
        std::memcmp(bytes.constData(), kMagic.data(), kMagic.size()) != 0)
        return false;
    const std::optional<TBlocks> blocks = BlocksOf(bytes);
    if (!blocks || blocks->dependencies || !blocks->hashes || !blocks->messages) return false;
    if (blocks->contexts && !IsSoundContextTable(*blocks->contexts)) return false;
    return IsSoundIndex(*blocks->hashes, *blocks->messages);
}
