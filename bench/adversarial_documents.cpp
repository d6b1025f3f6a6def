/*
 * Builds XML preset collections as strings, sized by one number, so a benchmark can scale a single
 * kind of trouble and leave the rest alone. Both builders open with the same declaration and root
 * element, append the body for the chosen case and close the root on return. The name functions
 * map the same enums to short fixed labels. Nothing is shared between calls, so the same arguments
 * give the same text.
 */
#include "adversarial_documents.h"

namespace VarnixBench {

const char* adversaryName(Adversary adversary) noexcept {
    switch (adversary) {
        case Adversary::DuplicateIds: return "duplicate_id";
        case Adversary::UnknownAttributes: return "unknown_attribute";
        case Adversary::RepeatedCodec: return "repeated_codec";
        case Adversary::FixableNumbers: return "fixable_number";
        case Adversary::OneRefusedFix: return "one_refused_fix";
    }
    // Reached only for a value outside the named enumerators, since each of those returns above.
    return "unknown";
}

std::string adversarialDocument(Adversary adversary, std::size_t findings) {
    std::string document = "<?xml version=\"1.0\"?>\n<PresetCollection version=\"1\">\n";
    switch (adversary) {
        case Adversary::DuplicateIds:
            // One more preset than findings, because the first use of an id repeats nothing: 3
            // findings write P0 to P3, of which three are repeats.
            for (std::size_t index = 0; index <= findings; ++index) {
                document += "  <Preset name=\"P" + std::to_string(index) + "\" id=\"same\"/>\n";
            }
            break;
        case Adversary::UnknownAttributes:
            document += "  <Preset name=\"P\" id=\"p\"";
            for (std::size_t index = 0; index < findings; ++index) {
                document += " extra" + std::to_string(index) + "=\"x\"";
            }
            document += "/>\n";
            break;
        case Adversary::RepeatedCodec:
            document += "  <Preset name=\"P\" id=\"p\"><Stream type=\"audio\">\n";
            for (std::size_t index = 0; index <= findings; ++index) document += "    <Codec>aac</Codec>\n";
            document += "  </Stream></Preset>\n";
            break;
        case Adversary::FixableNumbers:
        case Adversary::OneRefusedFix:
            // Both cases share this loop, so the two documents differ only by the extra preset.
            // With findings at 5 it follows index 2, and with 0 the loop never runs and no extra
            // preset is written.
            for (std::size_t index = 0; index < findings; ++index) {
                document += "  <Preset name=\"P" + std::to_string(index) + "\" id=\"p" + std::to_string(index) +
                            "\" rank=\"0x10\"/>\n";
                // Renamed, the second Stream's Bitrate would replace the first one's for the host.
                if (adversary == Adversary::OneRefusedFix && index == findings / 2) {
                    document += "  <Preset name=\"S\"><Stream type=\"audio\"><Bitrate>128000</Bitrate></Stream>"
                                "<stream type=\"audio\"><Bitrate>64000</Bitrate></stream></Preset>\n";
                }
            }
            break;
    }
    return document + "</PresetCollection>\n";
}

const char* longPieceName(LongPiece piece) noexcept {
    switch (piece) {
        case LongPiece::ValidList: return "valid_list";
        case LongPiece::PartialEntries: return "partial_entries";
        case LongPiece::LongNamedTag: return "long_named_tag";
    }
    return "unknown";
}

namespace {

std::string sampleRateList(const char* entry, std::size_t items) {
    std::string list;
    for (std::size_t index = 0; index < items; ++index) {
        // The bar goes before each entry but the first, so the list has no empty entry at either
        // end; 0 items give an empty SampleRate element.
        if (index) list += '|';
        list += entry;
    }
    return "  <Preset name=\"P\" id=\"p\"><Stream type=\"audio\"><SampleRate>" + list + "</SampleRate></Stream></Preset>\n";
}

}  // namespace

std::string longPieceDocument(LongPiece piece, std::size_t items) {
    std::string document = "<?xml version=\"1.0\"?>\n<PresetCollection version=\"1\">\n";
    switch (piece) {
        case LongPiece::ValidList: document += sampleRateList("48000", items); break;
        case LongPiece::PartialEntries: document += sampleRateList("1x", items); break;
        case LongPiece::LongNamedTag:
            document += "  <" + std::string(items, 'A');
            // The attribute count is rounded down: 250 items give a 250-byte name and two
            // attributes, and fewer than 100 items give none.
            for (std::size_t index = 0; index < items / 100; ++index) document += " extra" + std::to_string(index) + "=\"x\"";
            document += "/>\n";
            break;
    }
    return document + "</PresetCollection>\n";
}

}  // namespace VarnixBench
