/*
 * Turns the scanned cursor context into a list of suggestions. The cursor's place picks the method
 * that runs, and levelOf() tells from the stack of open elements which names or values fit there.
 * These come from the document's name lists and from the library's own parameter and name tables,
 * so the suggestions follow what those hold. The methods append to one shared list through add(),
 * and some look into that list to leave out a label that is already there. What the scan found
 * after the cursor counts as already written.
 */
#include "completion_suggestions.h"

#include <string_view>

#include "varnix_observed/load_model.h"
#include "varnix_shared/ascii_text.h"

namespace Varnix::LanguageServer {
namespace {

const DocumentNames& names() { return documentNames(); }

bool isNamed(const ScannedElement& element, const char* name) { return element.name == name; }

// Where the open elements put the cursor: the collection, a preset, a Stream or
// Container of a preset, a parameter of one.
enum class Level { outside, document, collection, preset, container, stream, format, parameter };

// Goes by depth, and by name where the name matters. The second element is not checked: any child
// of the collection counts as a preset. So collection > X > Stream is a stream, and any element
// inside that Stream is a parameter; five or more open elements are outside.
Level levelOf(const std::vector<ScannedElement>& open) {
    if (open.empty()) return Level::document;
    if (!isNamed(open[0], names().collectionElement)) return Level::outside;
    switch (open.size()) {
    case 1: return Level::collection;
    case 2: return Level::preset;
    case 3:
        if (isNamed(open[2], names().containerElement)) return Level::container;
        if (isNamed(open[2], names().streamElement)) return Level::stream;
        return Level::outside;
    case 4:
        if (isNamed(open[2], names().containerElement) && isNamed(open[3], names().mediaFormatElement)) return Level::format;
        if (isNamed(open[2], names().streamElement)) return Level::parameter;
        return Level::outside;
    default: return Level::outside;
    }
}

// A Stream without a type attribute has no kind yet, and callers then offer what fits either kind.
StreamKind kindOf(const ScannedElement& stream) {
    const std::string_view* type = stream.attribute(names().streamTypeAttribute);
    return type ? streamKindOf(*type) : StreamKind::None;
}

// The word of a Stream's type that selects the kind, as the snippet writes it.
std::string kindWord(StreamKind kind) {
    switch (kind) {
    case StreamKind::Audio: return std::string(kAudioTypeWord);
    case StreamKind::Video: return std::string(kVideoTypeWord);
    case StreamKind::None: break;
    }
    // For a stream whose kind is not set, the text names both words.
    return std::string(kAudioTypeWord) + " or " + std::string(kVideoTypeWord);
}

const char* conversionText(Conversion conversion) {
    switch (conversion) {
    case Conversion::CodecName: return "a codec name: the first of the codec table found in the text, in any letter case";
    case Conversion::Integer: return "a decimal integer; the digits up to the first other character count (128k is 128)";
    case Conversion::IntegerList: return "decimal integers separated by |, every piece a number (48000|44100)";
    case Conversion::Text: return "text, stored byte for byte";
    case Conversion::IntegerPair: return "two integers separated by a colon (30000:1001); without the colon both are the whole text";
    }
    // Reached just for a value that is none of the enumerators; the switch has no default.
    return "";
}

std::string closingText(std::string_view element) { return "</" + std::string(element) + ">"; }

// Holds references to the context and the style, which must outlive it. build() moves the list
// out, so a Builder is used once.
class Builder {
public:
    Builder(const CompletionContext& scanned, const SuggestionStyle& suggestionStyle)
        : context(scanned), style(suggestionStyle) {}

    std::vector<Suggestion> build() {
        switch (context.place) {
        case CursorPlace::elementName: elementNames(); break;
        // The client has already written "</", so no slash is added; elementNames() passes "/"
        // because there just the '<' stands.
        case CursorPlace::closingTag: closingTag(""); break;
        case CursorPlace::attributeName: attributeNames(); break;
        case CursorPlace::attributeValue: attributeValues(); break;
        case CursorPlace::elementText:
            elementTexts();
            // Values come first: child tags are tried where the text has no table of values. An
            // element has one or the other, since the levels with values are not among those
            // childTags() accepts.
            if (suggestions.empty()) childTags();
            break;
        case CursorPlace::none: break;
        }
        return std::move(suggestions);
    }

private:
    void add(std::string label, std::string insert, std::string detail, std::string documentation, SuggestionKind kind,
             bool snippet = false) {
        suggestions.push_back(
            Suggestion{std::move(label), std::move(insert), std::move(detail), std::move(documentation), kind, snippet});
    }

    void elementNames() {
        const Level level = levelOf(context.open);
        switch (level) {
        case Level::document:
            add(names().collectionElement, names().collectionElement, "the collection", "Its attributes are the header; each child is a preset.",
                SuggestionKind::element);
            // Nothing is open here, so there is no closing tag to offer.
            return;
        case Level::collection: presetSnippet(); break;
        case Level::preset: presetChildren(); break;
        case Level::container: containerChildren(); break;
        case Level::stream: streamParameters(context.open.back()); break;
        case Level::outside: return;
        case Level::format:
        // These hold text, not elements, so the closing tag is all that fits after a '<'.
        case Level::parameter: break;
        }
        closingTag("/");
    }

    // In the text of an element whose children are elements (an empty line, asked
    // for with nothing typed): its children as whole tags, '<' included.
    void childTags() {
        const Level level = levelOf(context.open);
        // Checked before elementNames(), which would otherwise offer a closing tag inside a
        // value's text, or the collection itself.
        if (level != Level::collection && level != Level::preset && level != Level::container && level != Level::stream) {
            return;
        }
        elementNames();
        // elementNames() writes for a cursor after '<', so each insert lacks it here. The closing
        // tag is covered too: "/Stream>" becomes "</Stream>".
        for (Suggestion& suggestion : suggestions) suggestion.insert.insert(0, "<");
    }

    // Closes the innermost open element. With a Stream open, the prefix "/" gives the label
    // "/Stream" and inserts "/Stream>"; an empty prefix gives "Stream" and "Stream>".
    void closingTag(const std::string& prefix) {
        if (context.open.empty() || levelOf(context.open) == Level::outside) return;
        const std::string name(context.open.back().name);
        add(prefix + name, prefix + name + ">", "closes " + name, closingText(name), SuggestionKind::closingTag);
    }

    void presetChildren() {
        const ScannedElement& preset = context.open.back();
        const NameList children = names().presetChildren;
        for (std::size_t i = 0; i < children.count; ++i) {
            const std::string_view child = children.names[i];
            const bool container = child == names().containerElement;
            // hasChild() also knows the children after the cursor, so a Container further down
            // counts. Streams may repeat and stay on offer.
            if (container && preset.hasChild(child)) continue;  // only the first is read
            add(std::string(child), std::string(child), container ? "the preset's container format" : "an audio or video stream",
                container ? "Only the first Container of a preset is read." : "Its type attribute selects the kind.",
                SuggestionKind::element);
        }
    }

    void containerChildren() {
        const NameList children = names().containerChildren;
        for (std::size_t i = 0; i < children.count; ++i) {
            if (context.open.back().hasChild(children.names[i])) continue;
            add(children.names[i], children.names[i], "the container format", "A name of the container-format table.",
                SuggestionKind::element);
        }
    }

    void streamParameters(const ScannedElement& stream) {
        const StreamKind kind = kindOf(stream);
        for (const StreamKind each : {StreamKind::Audio, StreamKind::Video}) {
            // A set kind limits the loop to its own list; without one both lists are offered.
            if (kind != StreamKind::None && kind != each) continue;
            const ParameterList parameters = parametersOf(each);
            for (const StreamParameter* parameter = parameters.begin; parameter != parameters.end; ++parameter) {
                // A key found in both lists is offered once, with the audio list's conversion
                // text, as that list comes first.
                if (stream.hasChild(parameter->key) || offered(parameter->key)) continue;
                add(parameter->key, parameter->key, kindWord(kind) + " parameter",
                    conversionText(parameter->conversion), SuggestionKind::element);
            }
        }
    }

    bool offered(std::string_view label) const {
        for (const Suggestion& suggestion : suggestions) {
            if (suggestion.label == label) return true;
        }
        return false;
    }

    // A preset with a container and a video and an audio stream, each with the
    // first name of its table as the value to overwrite. Built piece by piece,
    // so that the tab stops are numbered in the order they are written.
    void presetSnippet() {
        // The indentation of the line the snippet goes into. The first line is written without it,
        // as the cursor already stands there; each later line starts with it.
        const std::string& in = style.indent;
        int stop = 0;
        std::string text = "Preset";
        // Writes one value to overwrite: `${1:value}` for the first when the client takes
        // snippets, else the bare value. The count is raised before use, since stop 0 means the
        // final cursor place in snippet syntax. The value is not escaped, so it must hold no '$',
        // '}' or backslash.
        const auto field = [&](std::string_view value) {
            if (!style.snippets) {
                text += value;
                return;
            }
            text += "${" + std::to_string(++stop) + ":" + std::string(value) + "}";
        };
        const NameList presetAttributes = names().presetAttributes;
        for (std::size_t i = 0; i < presetAttributes.count; ++i) {
            const std::string_view name = presetAttributes.names[i];
            if (name != "name" && name != "id") continue;
            // The attribute's own name serves as its placeholder. With both name and id listed
            // they take stops 1 and 2, the container format 3, the video codec 4 and the audio
            // codec 5.
            text += " " + std::string(name) + "=\"";
            field(name);
            text += "\"";
        }
        text += ">\n" + in + "  <" + names().containerElement + ">\n" + in + "    <" + names().mediaFormatElement + ">";
        // front() needs a table with at least one name.
        field(tableNames(NameTable::MediaFormat).front());
        text += closingText(names().mediaFormatElement) + "\n" + in + "  " + closingText(names().containerElement) + "\n";
        for (const StreamKind kind : {StreamKind::Video, StreamKind::Audio}) {
            text += in + "  <" + names().streamElement + " " + names().streamTypeAttribute + "=\"" + kindWord(kind) + "\">\n";
            text += in + "    <" + std::string(KEY_CODEC) + ">";
            field(firstCodecOf(kind));
            text += closingText(KEY_CODEC) + "\n" + in + "  " + closingText(names().streamElement) + "\n";
        }
        text += in + closingText("Preset");
        // Leaves the cursor behind the closing tag once the last stop is passed.
        if (style.snippets) text += "$0";
        add("Preset", std::move(text), "a new preset: a container and two streams",
            "A preset with a container format, a video stream and an audio stream.", SuggestionKind::snippet, style.snippets);
    }

    // First in table order; an empty string when the table has no codec of that kind.
    static std::string firstCodecOf(StreamKind kind) {
        for (const std::string_view name : tableNames(NameTable::Codec)) {
            if (codecKind(tableId(NameTable::Codec, name)) == kind) return std::string(name);
        }
        return {};
    }

    // The tag being written is not in `open`, so the level is that of its parent:
    // Level::collection means the tag is a preset, Level::preset one of a preset's children. Tags
    // that match no branch keep the default list, which has to be empty for them to get no
    // suggestions.
    void attributeNames() {
        const std::size_t depth = context.open.size();
        const ScannedElement& tag = context.tag;
        NameList candidates;
        std::string owner;
        if (depth == 0 && isNamed(tag, names().collectionElement)) {
            candidates = names().headerAttributes;
            owner = "header";
        } else if (levelOf(context.open) == Level::collection) {
            candidates = names().presetAttributes;
            owner = "preset";
        } else if (levelOf(context.open) == Level::preset && isNamed(tag, names().streamElement)) {
            candidates = names().streamAttributes;
            owner = "Stream";
        }
        for (std::size_t i = 0; i < candidates.count; ++i) {
            const char* name = candidates.names[i];
            if (tag.attribute(name)) continue;  // a repeated attribute is not read
            // The stop between the quotes puts the cursor where the value goes.
            add(name, std::string(name) + (style.snippets ? "=\"$1\"" : "=\"\""), owner + " attribute",
                owner == "Stream" ? "Selects the stream's kind: a value containing audio, else video." : "Read by the library into the " + owner + "'s record.",
                SuggestionKind::attribute, style.snippets);
        }
    }

    // A preset's category, or the header's defaultCategory: the categories the header lists.
    void categoryValues() {
        const bool presetCategory = levelOf(context.open) == Level::collection && context.attribute == names().categoryAttribute;
        const bool defaultCategory = context.open.empty() && isNamed(context.tag, names().collectionElement) &&
                                     context.attribute == names().defaultCategoryAttribute;
        if (!presetCategory && !defaultCategory) return;
        // A preset reads the list from the collection element it is in. For defaultCategory the
        // header is the tag being written, whose attributes after the cursor are known as well.
        const ScannedElement& header = presetCategory ? context.open[0] : context.tag;
        const std::string_view* listed = header.attribute(names().categoriesAttribute);
        if (!listed) return;
        // Splits at '|'. For "a| b|a" the pieces are "a", " b", trimmed to "b", and "a" again,
        // which offered() drops; then `at` is 7, past the size of 6, and the loop ends. With <= a
        // trailing '|' gives one more piece, empty and so passed over.
        for (std::size_t at = 0; at <= listed->size();) {
            std::size_t end = listed->find('|', at);
            if (end == std::string_view::npos) end = listed->size();
            const std::string_view category = trimmedAscii(listed->substr(at, end - at));
            if (!category.empty() && !offered(category)) {
                add(std::string(category), std::string(category), "a category the header lists",
                    "One of the header's categories, written as it lists it.", SuggestionKind::value);
            }
            at = end + 1;
        }
    }

    void attributeValues() {
        // Adds something for a preset's or the header's tag alone, and the rest of this method for
        // a Stream's, so the two do not mix in one list.
        categoryValues();
        if (levelOf(context.open) != Level::preset || !isNamed(context.tag, names().streamElement) ||
            context.attribute != names().streamTypeAttribute) {
            return;
        }
        for (const std::string_view word : {kAudioTypeWord, kVideoTypeWord}) {
            const char* article = word == kAudioTypeWord ? "an " : "a ";
            add(std::string(word), std::string(word), "selects " + std::string(article) + std::string(word) + " stream",
                "Any value containing \"" + std::string(word) + "\" (case matters) selects it; audio is tested first.",
                SuggestionKind::value);
        }
    }

    void elementTexts() {
        const Level level = levelOf(context.open);
        if (level == Level::format) {
            tableValues(NameTable::MediaFormat, StreamKind::None);
        } else if (level == Level::parameter && isNamed(context.open.back(), KEY_CODEC)) {
            // Level::parameter means four elements are open with the Stream third, so open[2]
            // exists and tells which codecs fit. Other parameters have no table and get no values.
            tableValues(NameTable::Codec, kindOf(context.open[2]));
        }
    }

    void tableValues(NameTable table, StreamKind kind) {
        const bool codecs = table == NameTable::Codec;
        for (const std::string_view name : tableNames(table)) {
            const int32_t id = tableId(table, name);
            const StreamKind belongs = codecs ? codecKind(id) : StreamKind::None;
            // A codec of another kind is left out once the Stream's kind is set; without a kind
            // the whole table is listed, and each detail names the codec's own kind.
            if (codecs && kind != StreamKind::None && belongs != kind) continue;
            const std::string what = codecs ? kindWord(belongs) + " codec" : "container format";
            add(std::string(name), std::string(name), what + ", identifier " + std::to_string(id),
                "The host gets " + std::string(codecs ? KEY_CODEC : KEY_MEDIA_FORMAT) + " " + std::to_string(id) + " (" +
                    std::string(name) + "). Names match anywhere in the text, in table order.",
                SuggestionKind::value);
        }
    }

    const CompletionContext& context;
    const SuggestionStyle& style;
    std::vector<Suggestion> suggestions;
};

}  // namespace

std::vector<Suggestion> suggestionsFor(const CompletionContext& context, const SuggestionStyle& style) {
    return Builder(context, style).build();
}

}  // namespace Varnix::LanguageServer
