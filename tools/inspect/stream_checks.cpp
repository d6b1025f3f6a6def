/*
 * Checks a Stream element against the library's parameter tables and reports what would be
 * ignored, replaced or read in an unexpected way. checkStream() first settles the kind from the
 * type attribute; the child elements are looked at only when there is one. The first element of
 * each name is checked in full, later ones only as repeats. The maps of written parameters outlive
 * a single Stream, so Streams have to be checked in document order for the messages about earlier
 * ones to be right.
 */
#include "stream_checks.h"

#include <cstring>
#include <set>
#include <vector>

#include "quoted_text.h"
#include "stream_vocabulary.h"
#include "suggestion.h"
#include "value_checks.h"

namespace Inspect {
namespace {

using Varnix::Conversion;
using Varnix::StreamParameter;

// The array size is deduced, so the loop covers the whole table without an end marker. Names must
// match exactly, case included; a name that is not in the table gives null.
template <std::size_t N>
const StreamParameter* findParameter(const StreamParameter (&vocabulary)[N], const char* name) {
    for (const StreamParameter& parameter : vocabulary) {
        if (std::strcmp(parameter.key, name) == 0) return &parameter;
    }
    return nullptr;
}

// Joins both tables, so a misspelt name can be matched with a parameter of either kind.
std::vector<std::string> everyParameterName() {
    std::vector<std::string> names;
    for (const StreamParameter& parameter : Varnix::kAudioParameters) names.push_back(parameter.key);
    for (const StreamParameter& parameter : Varnix::kVideoParameters) names.push_back(parameter.key);
    return names;
}

Notes checkValue(const StreamParameter& parameter, std::string_view text) {
    Notes notes;
    switch (parameter.conversion) {
        case Conversion::CodecName: checkCodecName(text, notes); break;
        case Conversion::Integer: checkStreamInteger(parameter.key, text, notes); break;
        case Conversion::IntegerList: checkIntegerList(parameter.key, text, notes); break;
        case Conversion::IntegerPair: checkIntegerPair(parameter.key, text, notes); break;
        // Any text is valid for this conversion, so there is nothing to note.
        case Conversion::Text: break;
    }
    return notes;
}

// Only the text is lowered, and only its ASCII letters, so the word has to be passed in lower
// case.
bool containsWordIgnoringCase(std::string_view text, std::string_view word) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered.find(word) != std::string::npos;
}

}  // namespace

StreamChecker::Kind StreamChecker::kindOf(const pugi::xml_node& stream) {
    const pugi::xml_attribute attribute = stream.attribute("type");
    // pugixml gives an empty string for a missing attribute too. The two cases look alike in type
    // and are told apart below by testing the attribute itself.
    const std::string_view type = attribute.value();
    const Kind kind = type.find("audio") != std::string_view::npos   ? Kind::Audio
                      : type.find("video") != std::string_view::npos ? Kind::Video
                                                                     : Kind::None;
    const SourcePosition at = attribute ? context.positionOf(stream, attribute) : context.positionOf(stream);
    if (kind == Kind::None) {
        std::string why = !attribute       ? "Stream has no type attribute"
                          : type.empty()   ? "Stream type is empty"
                                           : "Stream type " + quoted(type) + " contains neither \"audio\" nor \"video\"";
        // The search with exact case has already failed here, so a hit means that case alone is
        // wrong: "Audio" gets the hint, "sound" does not.
        if (containsWordIgnoringCase(type, "audio") || containsWordIgnoringCase(type, "video")) {
            why += " (the test is case-sensitive: write them in lower case)";
        }
        context.report(at, "stream-type", why + ": it selects no stream kind, sets no stream flag, and its parameters "
                                                "are not read");
    } else if (type != "audio" && type != "video") {
        // Only a type read as audio can hold both words; one read as video cannot contain "audio",
        // because that was tested first.
        const bool both = kind == Kind::Audio && type.find("video") != std::string_view::npos;
        context.report(at, "stream-type",
                       "Stream type " + quoted(type) + " is read as " + (kind == Kind::Audio ? "audio" : "video") +
                           (both ? ": it holds both words, and \"audio\" is tested first"
                                 : ": the word is found inside the longer text"));
    }
    return kind;
}

void StreamChecker::checkStream(const pugi::xml_node& stream) {
    context.checkAttributes(stream, {"type"});
    context.checkStrayNodes(stream);
    const Kind kind = kindOf(stream);
    // Without a kind there is no table to compare with, and the report on the type already says
    // that the parameters are not read.
    if (kind != Kind::None) checkParameters(stream, kind);
}

void StreamChecker::checkParameters(const pugi::xml_node& stream, Kind kind) {
    std::set<std::string> seen;
    for (pugi::xml_node element = stream.first_child(); element; element = element.next_sibling()) {
        if (element.type() != pugi::node_element) continue;
        const std::string name = element.name();
        // The insertion fails for a name already met in this Stream, so only the first element of
        // each name reaches the full check.
        if (seen.insert(name).second) {
            checkParameter(element, kind);
            continue;
        }
        const bool inVocabulary = kind == Kind::Audio ? findParameter(Varnix::kAudioParameters, element.name())
                                                      : findParameter(Varnix::kVideoParameters, element.name());
        if (!inVocabulary) continue;  // ignored like its first occurrence, which was reported
        // child() returns the first child of that name, which is the one that entered the set
        // earlier, so it is not null here.
        const pugi::xml_node first = stream.child(element.name());
        context.report(context.positionOf(element), "repeated-parameter",
                       name + " is repeated in this Stream: only the first, at " + describePosition(context.positionOf(first)) +
                           ", is read; this one is ignored");
    }
}

void StreamChecker::checkParameter(const pugi::xml_node& element, Kind kind) {
    const bool audio = kind == Kind::Audio;
    const char* kindName = audio ? "audio" : "video";
    const StreamParameter* parameter = audio ? findParameter(Varnix::kAudioParameters, element.name())
                                             : findParameter(Varnix::kVideoParameters, element.name());
    const SourcePosition at = context.positionOf(element);
    if (!parameter) {
        const bool otherKind = audio ? findParameter(Varnix::kVideoParameters, element.name()) != nullptr
                                     : findParameter(Varnix::kAudioParameters, element.name()) != nullptr;
        context.report(at, "ignored-parameter",
                       otherKind ? std::string(element.name()) + " is a parameter of " + (audio ? "video" : "audio") +
                                       " streams: it is ignored in this " + kindName + " Stream"
                                 : std::string(element.name()) + " is not a stream parameter: it is ignored" +
                                       suggestion(element.name(), everyParameterName()));
        return;
    }
    const std::string_view text = element.child_value();
    // child_value() looks at text and CDATA children only, so an element that holds just a comment
    // or other elements counts as empty.
    if (text.empty()) {
        context.report(at, "ignored-parameter",
                       std::string(element.name()) + " holds no text: it is ignored and no item is written");
        // Leaves before the map is touched: an element that writes no item must not be named later
        // as the earlier writer.
        return;
    }
    context.report(at, checkValue(*parameter, text));
    // One map for each kind, so a name used in an audio and in a video Stream is no repeat.
    // Repeats within one Stream do not get this far, so a hit comes from an earlier Stream.
    std::map<std::string, SourcePosition>& written = audio ? audioWritten : videoWritten;
    const auto earlier = written.find(parameter->key);
    if (earlier != written.end()) {
        context.report(at, "repeated-parameter",
                       std::string(parameter->key) + " was already written by an earlier " + kindName +
                           " Stream (" + describePosition(earlier->second) + "): the dictionary keeps the later value, so "
                           "the host sees the one of this line");
    }
    // Set after the lookup, which needs the old position. It moves on each time, so a third Stream
    // with the same parameter is told about the second, not the first.
    written[parameter->key] = at;
}

}  // namespace Inspect
