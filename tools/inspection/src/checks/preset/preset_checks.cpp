/*
 * Reports what the markup of a preset loses or changes when it is loaded, and offers an edit where
 * the source text allows one. presetStarted sets the text part and clears what the last preset
 * left; containerFound and streamFound then record the current container and stream, which the
 * later calls compare parents with. nodeSkipped and attributeSkipped sort each unread node or
 * attribute into the most telling finding, going from particular causes to general ones.
 * presetFinished comes last, because a finding about a container without a format waits for an
 * explanation from inside it.
 */
#include "checks/preset/preset_checks.h"

#include "varnix_shared/document_names.h"

#include "varnix_shared/ascii_text.h"
#include "checks/header/header_checks.h"
#include "checks/name_suggestion.h"
#include "placement/place_markers.h"
#include "scanners/tag_scan.h"
#include "varnix_observed/load_model.h"
#include "varnix_text/terminal_text.h"

namespace Varnix::Inspection {
namespace {

// The result holds views of the list's own names, so it is good for as long as they are.
std::vector<std::string_view> namesOf(NameList list) {
    return std::vector<std::string_view>(list.names, list.names + list.count);
}

// The '>' that ends the start tag whose attributes go on at `from`; none when
// the part holds none. Quoted values may hold '>'.
std::optional<std::size_t> startTagEnd(const TextPart& part, std::size_t from) {
    // The scan has to begin outside a quoted value, as it does right after an attribute. Positions
    // in `text` count from `from`, which is added back to give an offset that fits the other
    // ranges.
    const std::string_view text = part.from(from);
    char quote = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (quote) {
            // Just the quote character that opened the value closes it, so an apostrophe inside a
            // double-quoted value changes nothing.
            if (text[at] == quote) quote = 0;
        } else if (text[at] == '"' || text[at] == '\'') {
            quote = text[at];
        } else if (text[at] == '>') {
            return from + at;
        }
    }
    return std::nullopt;
}

// Line ends are left out on purpose: withItsLine walks over blanks and must stop at the edge of
// the line.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string_view> parameterNames(StreamKind kind) {
    std::vector<std::string_view> names;
    const ParameterList parameters = parametersOf(kind);
    for (const StreamParameter* parameter = parameters.begin; parameter != parameters.end; ++parameter) {
        names.emplace_back(parameter->key);
    }
    return names;
}

// Compares byte for byte, so a name in another letter case is not a parameter here and goes on to
// the search for near names.
bool isParameterOf(StreamKind kind, std::string_view name) {
    for (const std::string_view key : parameterNames(kind)) {
        if (key == name) return true;
    }
    return false;
}

const char* kindWord(StreamKind kind) {
    return kind == StreamKind::Video ? kVideoTypeWord.data() : kAudioTypeWord.data();
}

StreamKind otherKind(StreamKind kind) {
    return kind == StreamKind::Video ? StreamKind::Audio : StreamKind::Video;
}

// Text, comments and instructions before the first element are stepped over; a null node comes
// back when there is no element.
pugi::xml_node firstElementIn(const pugi::xml_node& node) {
    for (pugi::xml_node each = node.first_child(); each; each = each.next_sibling()) {
        if (each.type() == pugi::node_element) return each;
    }
    return {};
}

// `range` with the rest of its line when nothing else stands on it: removing the
// range then leaves no empty line.
// A line that starts before the part is not known to be empty.
TextRange withItsLine(const TextPart& text, TextRange range) {
    // Both ends are widened over blanks first. With "abc" at 3 to 6 in a text of a line end, two
    // spaces, "abc" and a line end, begin moves to 1 and the result is 1 to 7, the whole line.
    // When other text shares the line, the range comes back unwidened.
    std::size_t begin = range.begin, end = range.end;
    while (begin > 0 && isBlank(text.at(begin - 1))) --begin;
    while (isBlank(text.at(end))) ++end;
    if (begin > 0 && text.at(begin - 1) != '\n') return range;
    // Steps over the first half of a CR LF pair, so that the pair is removed whole.
    if (text.at(end) == '\r') ++end;
    if (text.at(end) == '\n') return {begin, end + 1};
    return range;
}

}  // namespace

// Must come before the other calls for a preset. `part` is kept by address and has to outlive
// them. containerWithoutFormat is not cleared here: presetFinished does that for the preset
// before.
void PresetChecks::presetStarted(int32_t index, const pugi::xml_node& node, const PartContext& part,
                                 const CollectionFacts& facts) {
    context = &part;
    preset = node;
    container = pugi::xml_node();
    shadowingInstructions.clear();
    // Parameters are compared between the streams of one preset, so nothing may carry over from
    // the preset before.
    for (auto& written : writtenByEarlierStream) written.clear();
    const TextRange range = context->map.nodeRange(node);
    if (node.type() != pugi::node_element) {
        // Removing it moves the later presets up by one: not when the default one is among them.
        std::optional<Fix> fix;
        // With the stray text at index 3, a default preset of 1 keeps its number and the edit is
        // offered; a default of 3 or 4 would then point at another preset, so there is none. Only
        // plain text is offered for removal, not other kinds of node.
        if (node.type() == pugi::node_pcdata && (!facts.hasDefaultPreset || facts.defaultPreset < index)) {
            fix = Fix{withItsLine(context->text, range), "", "remove the stray text", Certainty::certain};
        }
        context->findings.add(CheckId::emptyPreset, range,
                             context->describe(node) + " becomes preset " + indexMarker(index) +
                                 ", with empty texts, rank 0, no container format and no streams",
                             std::move(fix));
    } else if (std::string_view(node.name()) != "Preset") {
        context->findings.add(CheckId::presetElementName, range,
                             context->describe(node) + " is read as preset " + indexMarker(index) +
                                 ": every child node of PresetCollection is a preset, whatever its name");
    }
}

void PresetChecks::containerFound(const pugi::xml_node& found, const pugi::xml_node& format) {
    container = found;
    // An instruction that was taken for the container or its format is remembered by its hash,
    // which stands for the node's identity, so that nodeSkipped does not report it a second time.
    if (found.type() == pugi::node_pi) shadowingInstructions.insert(found.hash_value());
    if (format.type() == pugi::node_pi) shadowingInstructions.insert(format.hash_value());
    // Told when the preset ends, unless a misnamed element inside explains it.
    if (found.type() == pugi::node_element && !format) containerWithoutFormat = found;
}

// Has to run after the skipped nodes of the preset were told, since reportMisnamed may withdraw
// the waiting container.
void PresetChecks::presetFinished() {
    if (!containerWithoutFormat) return;
    context->findings.add(CheckId::ignoredContainer, context->map.nodeRange(containerWithoutFormat),
                         "<Container> holds no <MediaFormat>: the preset gets no container format");
    // Cleared so that the next preset does not report this container again.
    containerWithoutFormat = pugi::xml_node();
}

// `selected` is the kind the loader took from the type, perhaps None; `checkedAs` is the kind its
// parameters are judged by. The latter is kept in streamKind, where reportNotRead finds it to tell
// own parameters from those of the other kind.
void PresetChecks::streamFound(const pugi::xml_node& found, const pugi::xml_attribute& type, StreamKind selected,
                               StreamKind checkedAs) {
    stream = found;
    streamKind = checkedAs;
    SourceMap& map = context->map;
    if (found.type() != pugi::node_element) {
        context->findings.add(CheckId::ignoredElement, map.nodeRange(found),
                             context->describe(found) + " is read as a Stream without a type: it adds nothing");
        return;
    }
    const std::string_view text = type.value();
    // A missing type has no place of its own, so the finding then stands at the whole stream.
    const TextRange range = type ? map.attributeRange(found, type) : map.nodeRange(found);
    if (selected == StreamKind::None) {
        std::string why = !type          ? "Stream has no type attribute"
                          : text.empty() ? "Stream type is empty"
                                         : "Stream type " + Text::quotedValue(text) + " contains neither \"" +
                                               std::string(kAudioTypeWord) + "\" nor \"" + std::string(kVideoTypeWord) + "\"";
        const std::string lower = loweredAscii(text);
        std::optional<std::string> meant;
        // "Audio" is audio for sure; "auido" is most likely audio.
        Certainty certainty = Certainty::certain;
        // No kind was selected although the lowered text holds a kind word, so letter case is the
        // cause. An edit follows only when the word is the whole type: "Audio" becomes "audio",
        // while a longer text such as "My Audio" gets the hint alone.
        if (lower.find(kAudioTypeWord) != std::string::npos || lower.find(kVideoTypeWord) != std::string::npos) {
            why += " (the test is case-sensitive: write them in lower case)";
            if (lower == kAudioTypeWord || lower == kVideoTypeWord) meant = lower;
        } else if (type) {
            meant = closestName(text, {kAudioTypeWord, kVideoTypeWord});
            certainty = Certainty::suggestion;
            why += didYouMean(meant);
        }
        std::optional<Fix> fix;
        const TextRange valueRange = type ? map.attributeValueRange(found, type) : range;
        // The edit overwrites source bytes, so they must be the very text that was judged; a value
        // spelt differently in the source, for example with a character reference, gets the
        // message without an edit.
        if (meant && map.holdsExactly(valueRange, text)) {
            fix = replacementFix(valueRange, *meant, certainty);
            // Marks the stretch the edit concerns: from the stream's start up to its end tag when
            // it has children, else the whole element.
            fix->about = {map.nodeBegin(found), found.first_child() ? map.endTagBegin(found) : map.nodeRange(found).end};
        }
        context->findings.add(CheckId::streamType, range,
                             why + ": it selects no stream kind, sets no stream flag, and none of its parameters is "
                                   "stored (they are checked as " + kindWord(checkedAs) + " parameters)",
                             fix);
    } else if (text != kindWord(selected)) {
        // Holds for a type like "videoaudio": the order of the loader's tests, not the order of
        // the words, makes it audio.
        const bool both = selected == StreamKind::Audio && text.find(kVideoTypeWord) != std::string_view::npos;
        context->findings.add(CheckId::looseStreamType, range,
                             "Stream type " + Text::quotedValue(text) + " is read as " + kindWord(selected) +
                                 (both ? ": it holds both words, and \"" + std::string(kAudioTypeWord) + "\" is tested first"
                                       : ": the word is found inside the longer text"));
    }
}

void PresetChecks::parameterStored(const ValueRead& value, TextRange range) {
    // Audio and video are kept apart, so the same key in an Audio and in a Video stream is no
    // repeat. This covers repeats across streams, where the later value wins; a repeat inside one
    // stream reaches reportRepeated instead, and there the first one wins.
    auto& written = writtenByEarlierStream[value.stream == StreamKind::Video ? 1 : 0];
    const std::string_view key = value.key;
    auto earlier = written.begin();
    while (earlier != written.end() && earlier->first != key) ++earlier;
    if (earlier == written.end()) {
        written.emplace_back(key, range);
        return;
    }
    context->findings.add(CheckId::repeatedParameter, range,
                         std::string(value.key) + " was already written by an earlier " + kindWord(value.stream) +
                             " Stream (" + placeMarker(earlier->second.begin) +
                             "): the dictionary keeps the later value, so the host sees the one of this line",
                         RelatedPlace{earlier->second, "the earlier " + std::string(value.key) + ", which this one replaces"});
    // Moves on to the newest place, so that a third stream's value points at the second, the one
    // it really replaces, and not at the first.
    earlier->second = range;
}

void PresetChecks::reportShadowed(const pugi::xml_node& node, const pugi::xml_node& instruction) {
    // Noted before anything is reported: if the same instruction is later skipped for having no
    // text, nodeSkipped finds it in the set and stays silent, because this finding explains it
    // already.
    shadowingInstructions.insert(instruction.hash_value());
    SourceMap& map = context->map;
    const std::string head = context->describe(node) + " is not read: " + context->describe(instruction) + " at " +
                             placeMarker(map.nodeBegin(instruction)) + " has the same name and is found first, so ";
    const RelatedPlace readInstead{map.nodeRange(instruction), context->describe(instruction) + ", which is read instead"};
    // The parent tells what was lost. A child of the preset is a container, a child of the
    // container is its format, and anything else is taken for a stream's parameter.
    if (node.parent() == preset) {
        // The shadowed container's first element stands for its format; an empty container loses
        // no value, and the message then leaves that part out.
        const pugi::xml_node format = firstElementIn(node);
        const std::string lost = format ? ", and the format " + Text::quotedValue(format.child_value()) + " is lost" : "";
        context->findings.add(CheckId::lostValue, map.nodeRange(node), head + "the host gets no container format" + lost,
                             readInstead);
    } else if (node.parent() == container) {
        context->findings.add(CheckId::lostValue, map.nodeRange(node),
                             head + "the host gets MediaFormat 0 (none), and the format " +
                                 Text::quotedValue(node.child_value()) + " is lost",
                             readInstead);
    } else {
        context->findings.add(CheckId::lostValue, map.nodeRange(node),
                             head + "the host gets no " + Text::shortenedLine(node.name()) + ", and the value " +
                                 Text::quotedValue(node.child_value()) + " is lost",
                             readInstead);
    }
}

void PresetChecks::reportRepeated(const pugi::xml_node& node, const pugi::xml_node& first) {
    // When the first node of the name is an instruction, the skipped node is not a plain
    // duplicate: its value was hidden, which is a different finding.
    if (first.type() == pugi::node_pi) {
        reportShadowed(node, first);
        return;
    }
    SourceMap& map = context->map;
    const std::string firstAt = placeMarker(map.nodeBegin(first));
    const RelatedPlace firstRead{map.nodeRange(first), "the first " + context->describe(first) + ", which is read"};
    // Repeats in the preset or its container concern the container format; whatever remains is a
    // repeated parameter of a stream.
    if (node.parent() == preset || node.parent() == container) {
        context->findings.add(CheckId::ignoredContainer, map.nodeRange(node),
                             "a second " + context->describe(node) + " is ignored: only the first, at " + firstAt +
                                 ", is read",
                             firstRead);
        return;
    }
    context->findings.add(CheckId::repeatedParameter, map.nodeRange(node),
                         Text::shortenedLine(node.name()) + " is repeated in this Stream: only the first, at " + firstAt +
                             ", is read; this one is ignored",
                         firstRead);
}

// The cases run from particular to general, and the first that fits gives the only finding:
// instruction, other non-element, child of a stream, near name, known element in the wrong place,
// and last an element that means nothing here. `read` lists the names the loader looks for in this
// parent.
void PresetChecks::reportNotRead(const pugi::xml_node& node, NameList read) {
    const pugi::xml_node parent = node.parent();
    const TextRange range = context->map.nodeRange(node);
    FindingList& findings = context->findings;
    if (node.type() == pugi::node_pi) {
        findings.add(CheckId::ignoredInstruction, range,
                     context->describe(node) + " inside " + context->describe(parent) + " is passed over");
        return;
    }
    if (node.type() != pugi::node_element) {
        findings.add(CheckId::ignoredElement, range,
                     context->describe(node) + " inside " + context->describe(parent) + " is not read");
        return;
    }
    if (parent == stream) {
        // Tested before near names are searched: a parameter of the other kind is spelt correctly,
        // and a similar name of this kind would be a misleading suggestion.
        if (isParameterOf(otherKind(streamKind), node.name())) {
            findings.add(CheckId::ignoredParameter, range,
                         Text::shortenedLine(node.name()) + " is a parameter of " + kindWord(otherKind(streamKind)) +
                             " streams: it is ignored in this " + kindWord(streamKind) + " Stream");
            return;
        }
        const std::vector<std::string_view> own = parameterNames(streamKind);
        // A misspelt parameter ("BitRate", "Hieght") renamed, unless the Stream has the one meant already.
        const std::optional<std::string> meant = closestName(node.name(), own);
        std::optional<Fix> fix;
        // A rename to a name the stream already has would only make a repeat, so the message then
        // comes without an edit.
        if (meant && !stream.child(meant->c_str())) {
            fix = renameFix(node, *meant, renameCertainty(node.name(), *meant, own));
        }
        findings.add(CheckId::ignoredParameter, range,
                     Text::shortenedLine(node.name()) + " is not a stream parameter: it is ignored" +
                         nameChoices(node.name(), own, (std::string(kindWord(streamKind)) + " parameters").c_str()),
                     std::move(fix));
        return;
    }
    if (const std::optional<std::string> meant = closestName(node.name(), namesOf(read))) {
        reportMisnamed(node, *meant, renameCertainty(node.name(), *meant, namesOf(read)));
        return;
    }
    // reportMisplaced adds its own finding when it returns true, so going on would report the node
    // twice.
    if (parent == preset && reportMisplaced(node)) return;
    std::string reads;
    // Each name brings its own leading space or joining word, as in " <A>, <B> and <C>", so the
    // text can follow `what` directly.
    for (std::size_t index = 0; index < read.count; ++index) {
        reads += (index == 0 ? " <" : index + 1 == read.count ? " and <" : ", <") + std::string(read.names[index]) + ">";
    }
    const std::string what = parent == container ? "a Container reads only" : "a preset reads";
    findings.add(CheckId::ignoredElement, range,
                 context->describe(node) + " is not read: " + what + reads +
                     didYouMean(closestName(node.name(), namesOf(read))));
}

// Both tags renamed: from the start tag's name to the end tag's. None when the
// tag is not where the parser's offset says.
std::optional<Fix> PresetChecks::renameFix(const pugi::xml_node& node, const std::string& meant,
                                           Certainty certainty) const {
    const TextPart& text = context->text;
    const std::string_view name = node.name();
    const std::size_t begin = context->map.nodeBegin(node);
    const std::string title = "rename to <" + meant + ">";
    // Confirms that the name really stands right after the '<' at this offset; otherwise the edit
    // would overwrite unrelated bytes.
    const bool named = text.bytes({begin + 1, begin + 1 + name.size()}) == name;
    const std::optional<std::size_t> end = named ? endTagOf(text.from(begin), 0, name) : std::nullopt;
    if (end) {
        // One replacement covers both names and keeps what lies between them. For
        // "<Strem>x</Strem>" at offset 10, `end` is 8, nameEnd 16 and closeName 20: bytes 11 to 25
        // are replaced by "Stream", the kept ">x</" and "Stream" again.
        const std::size_t nameEnd = begin + 1 + name.size(), closeName = begin + *end + 2;
        return Fix{{begin + 1, closeName + name.size()}, meant + std::string(text.bytes({nameEnd, closeName})) + meant,
                   title, certainty};
    }
    // Without an end tag, a childless element such as "<Strem/>" needs its one name changed. If it
    // has children but no end tag was found, renaming the start alone would leave the tags
    // unmatched, so no edit is given.
    if (named && !node.first_child()) return Fix{{begin + 1, begin + 1 + name.size()}, meant, title, certainty};
    return std::nullopt;
}

// An element the loader reads in another place: <MediaFormat> or a Stream's
// parameter directly in the preset. Its value is lost, as a misnamed one's is.
bool PresetChecks::reportMisplaced(const pugi::xml_node& node) {
    const std::string_view name = node.name();
    const bool format = name == kMediaFormatElement;
    // False tells reportNotRead that the name is unknown everywhere, and that it must write the
    // general finding itself.
    if (!format && !isParameterOf(StreamKind::Audio, name) && !isParameterOf(StreamKind::Video, name)) return false;
    std::optional<Fix> fix;
    // Wrapped only when the preset has no container yet, because just the first one is read. A
    // stray stream parameter gets no edit: nothing here tells which stream it belongs to.
    if (format && !preset.child(kContainerElement)) fix = wrapFix(node, kContainerElement);
    context->findings.add(CheckId::misnamedElement, context->map.nodeRange(node),
                         context->describe(node) + " is not read here, and what it holds is lost: " +
                             (format ? "the loader reads it only inside <Container>"
                                     : "the loader reads it only inside a <Stream>, whose type says its kind"),
                         std::move(fix));
    return true;
}

// `node` (an element with text, closed by its end tag) inside a new element
// `wrapper`; none when its end tag is not where it is looked for.
std::optional<Fix> PresetChecks::wrapFix(const pugi::xml_node& node, const char* wrapper) const {
    if (!node.first_child()) return std::nullopt;
    const TextPart& text = context->text;
    const std::string_view name = node.name();
    const std::size_t begin = context->map.nodeBegin(node);
    const std::size_t close = context->map.endTagBegin(node);
    // The end tag is measured from its "</". For "<MediaFormat>mp4</MediaFormat>" at 40, `close`
    // is 56 and `end` is 56 + 2 + 11 = 69, the place of the '>', so the edit covers 40 to 70.
    const std::size_t end = close + 2 + name.size();
    // The '>' must follow the name at once; an end tag written with a blank before it gets no
    // edit.
    if (text.bytes({close + 2, end}) != name || text.at(end) != '>') return std::nullopt;
    const std::string open = std::string("<") + wrapper + ">", shut = std::string("</") + wrapper + ">";
    return Fix{{begin, end + 1}, open + std::string(text.bytes({begin, end + 1})) + shut, "put it inside " + open,
               Certainty::certain};
}

void PresetChecks::reportMisnamed(const pugi::xml_node& node, const std::string& meant, Certainty certainty) {
    // The misnamed element explains why the container seemed to have no format, so the finding
    // presetFinished would have written is withdrawn.
    if (node.parent() == containerWithoutFormat) containerWithoutFormat = pugi::xml_node();
    const std::string_view name = node.name();
    std::optional<Fix> fix = renameFix(node, meant, certainty);
    context->findings.add(CheckId::misnamedElement, context->map.nodeRange(node),
                         context->describe(node) + " is not read, and what it holds is lost" +
                             (equalsIgnoringAsciiCase(name, meant) ? ": element names are case-sensitive" : "") +
                             didYouMean(meant),
                         std::move(fix));
}

// `first` matters for a later collection and for a repeat, where it is the node that was read
// instead; `read` is passed on for NotRead alone.
void PresetChecks::nodeSkipped(const pugi::xml_node& node, Skip why, const pugi::xml_node& first, NameList read) {
    SourceMap& map = context->map;
    switch (why) {
        case Skip::LaterCollection:
            context->findings.add(CheckId::ignoredElement, map.nodeRange(node),
                                 "a second " + context->describe(node) + " is not read: only the first, at " +
                                     placeMarker(map.nodeBegin(first)) + ", is read",
                                 RelatedPlace{map.nodeRange(first), "the first " + context->describe(first) + ", which is read"});
            return;
        case Skip::Repeated: reportRepeated(node, first); return;
        case Skip::NoText:
            if (node.type() == pugi::node_pi) {
                // insert gives false for an instruction already in the set, so each one is told
                // once at most, and not at all when it was reported as hiding an element.
                if (shadowingInstructions.insert(node.hash_value()).second) {
                    context->findings.add(CheckId::ignoredElement, map.nodeRange(node),
                                         context->describe(node) + " is taken for the " + Text::shortenedLine(node.name()) +
                                             " parameter, but has no text: no item is written");
                }
                return;
            }
            context->findings.add(CheckId::ignoredParameter, map.nodeRange(node),
                                 Text::shortenedLine(node.name()) + " holds no text: it is ignored and no item is written");
            return;
        case Skip::NotRead: reportNotRead(node, read); return;
    }
}

// The attribute read here that `name` was meant as: a near name ("Name", "catgory"),
// or the field's long name ("description" for desc).
std::optional<std::string> PresetChecks::meantAttribute(std::string_view name, const std::vector<std::string_view>& read) {
    // "description" is seven letters longer than "desc", far beyond the two edits closestName
    // allows, so this pair is matched by hand, and only where desc is read.
    if (equalsIgnoringAsciiCase(name, "description") && std::find(read.begin(), read.end(), "desc") != read.end()) {
        return std::string("desc");
    }
    return closestName(name, read);
}

// A value written as an attribute where the loader reads an element: a Stream's
// parameter (codec="h264"), or a preset's or Container's format (format="mp4").
// The value is lost; the fix writes the element first inside the owner, unless
// the owner has it already.
bool PresetChecks::reportElementAsAttribute(const pugi::xml_node& owner, const pugi::xml_attribute& attribute,
                                            TextRange range) {
    // Returns false when the name fits no element or another finding tells it better;
    // attributeSkipped then goes on with its own tests. True means that the finding was added.
    const std::string_view name = attribute.name();
    const std::string_view ownerName = owner.name();
    std::string element, open, close;  // the element meant, and what it is written inside
    if (ownerName == kStreamElement && owner.parent() == preset) {
        for (const StreamKind kind : {StreamKind::Audio, StreamKind::Video}) {
            for (const std::string_view key : parameterNames(kind)) {
                // The first match stays, with audio names tried before video ones. The element
                // takes the loader's own spelling, so an attribute in another letter case still
                // gives an element that is read.
                if (element.empty() && equalsIgnoringAsciiCase(key, name)) element = std::string(key);
            }
        }
    } else if ((owner == preset || (ownerName == kContainerElement && owner.parent() == preset)) &&
               (equalsIgnoringAsciiCase(name, "format") || equalsIgnoringAsciiCase(name, kMediaFormatElement))) {
        element = kMediaFormatElement;
        if (owner == preset) {
            if (preset.child(kContainerElement)) return false;  // told as an attribute not read
            // A preset reads its format inside a container, so both levels are written; an
            // attribute of the container itself needs only the inner element.
            open = std::string("<") + kContainerElement + ">";
            close = std::string("</") + kContainerElement + ">";
        }
    }
    if (element.empty()) return false;
    std::optional<Fix> fix;
    const TextPart& text = context->text;
    const std::optional<std::size_t> tagEnd = startTagEnd(text, range.end);
    const TextRange value = context->map.attributeValueRange(owner, attribute);
    // An edit needs an owner without this element, a start tag that does not close itself, since
    // "/>" leaves no inside to write into, and an attribute range that really begins with the
    // name.
    if (!owner.child(element.c_str()) && tagEnd && text.at(*tagEnd - 1) != '/' &&
        text.bytes({range.begin, range.begin + name.size()}) == name) {
        std::size_t begin = range.begin;
        while (begin > 0 && isBlank(text.at(begin - 1))) --begin;
        // The value is copied as its source bytes, not as parsed text, so character references in
        // it stay as they were written.
        const std::string written = open + "<" + element + ">" + std::string(text.bytes(value)) + "</" + element + ">" +
                                    close;
        // In "<Stream type="video" codec="h264">" at 0, the attribute is 21 to 33 and the '>'
        // stands at 33. Bytes 20 to 34, with the blank before the attribute, become ">" and
        // "<codec>h264</codec>". Attributes after the removed one are kept, because everything
        // from its end through the '>' is copied.
        fix = Fix{{begin, *tagEnd + 1}, std::string(text.bytes({range.end, *tagEnd + 1})) + written,
                  "write it as <" + element + ">", Certainty::certain};
    }
    const std::string where = ownerName == kStreamElement ? "a Stream's " + element + " is read from its <" + element +
                                                                "> element"
                                                          : std::string("the container format is read from ") +
                                                                "<Container><MediaFormat>";
    context->findings.add(CheckId::misnamedAttribute, range,
                         "attribute " + Text::shortenedLine(std::string(name)) + " of " + context->describe(owner) +
                             " is not read, and its value is lost: " + where,
                         std::move(fix));
    return true;
}

void PresetChecks::attributeSkipped(const pugi::xml_node& owner, const pugi::xml_attribute& attribute, Skip why,
                                    const pugi::xml_attribute& first, NameList read) {
    const TextPart& text = context->text;
    const TextRange range = context->map.attributeRange(owner, attribute);
    const std::string name = attribute.name();
    // A repeat comes first: the name itself is one that is read, so the name tests below would
    // have nothing to say about it.
    if (why == Skip::Repeated) {
        const TextRange firstRange = context->map.attributeRange(owner, first);
        context->findings.add(CheckId::repeatedParameter, range,
                             "attribute " + Text::shortenedLine(name) + " of " + context->describe(owner) +
                                 " is repeated: only the first, at " + placeMarker(firstRange.begin) + ", counts",
                             RelatedPlace{firstRange, "the first " + Text::shortenedLine(name) + ", which counts"});
        return;
    }
    // A link to a schema is expected on the header and is passed over without a finding; on other
    // elements it is judged like any attribute.
    if (owner == header && isSchemaLink(name)) return;
    // Tried before the near names, because a match with an element's name says more than a
    // resemblance to some attribute.
    if (reportElementAsAttribute(owner, attribute, range)) return;
    const std::optional<std::string> meant = meantAttribute(name, namesOf(read));
    // When the owner already has the attribute meant, a rename would write it twice; the name is
    // then told below as one that is not read.
    if (meant && !owner.attribute(meant->c_str())) {
        // The fix renames the attribute and keeps its value as written, when the range is the attribute's.
        std::optional<Fix> fix;
        if (text.bytes({range.begin, range.begin + name.size()}) == name) {
            // The whole attribute is replaced, but everything after its name is copied back:
            // Name="HD" becomes name="HD" with its quotes and spacing untouched.
            fix = Fix{range, *meant + std::string(text.bytes({range.begin + name.size(), range.end})),
                      "rename to " + *meant,
                      equalsIgnoringAsciiCase(name, "description") ? Certainty::certain
                                                                   : renameCertainty(name, *meant, namesOf(read))};
        }
        context->findings.add(CheckId::misnamedAttribute, range,
                             "attribute " + Text::shortenedLine(name) + " of " + context->describe(owner) +
                                 " is not read, and its value is lost" +
                                 (equalsIgnoringAsciiCase(name, *meant) ? ": attribute names are case-sensitive" : "") +
                                 didYouMean(meant),
                             std::move(fix));
        return;
    }
    context->findings.add(CheckId::ignoredAttribute, range,
                         "attribute " + Text::shortenedLine(name) + " of " + context->describe(owner) + " is not read" +
                             nameChoices(name, namesOf(read), "attributes read here"));
}

}  // namespace Varnix::Inspection
