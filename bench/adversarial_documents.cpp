#include "adversarial_documents.h"

namespace VarnixBench {

const char* adversaryName(Adversary adversary) noexcept {
    switch (adversary) {
        case Adversary::DuplicateIds: return "duplicate_id";
        case Adversary::UnknownAttributes: return "unknown_attribute";
        case Adversary::RepeatedCodec: return "repeated_codec";
    }
    return "unknown";
}

std::string adversarialDocument(Adversary adversary, std::size_t findings) {
    std::string document = "<?xml version=\"1.0\"?>\n<PresetCollection version=\"1\">\n";
    switch (adversary) {
        case Adversary::DuplicateIds:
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
    }
    return document + "</PresetCollection>\n";
}

}  // namespace VarnixBench
