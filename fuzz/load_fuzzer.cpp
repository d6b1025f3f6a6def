// Feeds arbitrary bytes to loadPresetCollection through a file, with the recording
// host as Kestrin. After every input: the result is OK or FAILED, and agrees with
// pugixml's own verdict on the bytes; a parsed document fails only through the
// first number in a Stream that cannot be read, reported in one record with its
// message; a loaded collection holds exactly what expected_collection.h works
// out from the parsed tree, records and dictionary items alike; and releasing it
// leaves no host object alive. Leaks of library objects are LeakSanitizer's part.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "expected_collection.h"
#include "varnix/kestrin/log_msg.h"
#include "recording_host.h"
#include "varnix/varnix.h"

namespace {

using TestHost::host;
using Varnix::IPreset;
using Varnix::IPresetCollection;

// Aborting instead of throwing or exiting is what libFuzzer registers as a crash, so it keeps the
// input that caused it.
[[noreturn]] void fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "varnix_load_fuzzer: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
    std::abort();
}

// The detail string is built before the call even when the condition holds, so its expression has
// to be valid in the passing case too.
void check(bool condition, const char* what, const std::string& detail = {}) {
    if (!condition) fail(what, detail);
}

// One file per process, so several fuzzing jobs can share a temporary folder.
class InputFile {
public:
    InputFile() {
#if defined(_WIN32)
        const char* folder = std::getenv("TEMP");
#else
        const char* folder = std::getenv("TMPDIR");
#endif
        // An empty variable counts like an unset one and falls back to /tmp. mkstemp overwrites
        // the six X in place, hence the writable, zero-terminated copy below.
        std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/varnix-load-fuzz-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int descriptor = mkstemp(name.data());
        if (descriptor < 0) fail("cannot create a temporary file", pattern);
        // Only the unique name is needed: each input reopens the file by path.
        close(descriptor);
        path = name.data();
    }
    ~InputFile() { std::remove(path.c_str()); }

    void write(const uint8_t* data, size_t size) const {
        // Truncation matters because the file is reused: a 10-byte input after a 100-byte one must
        // leave exactly 10 bytes.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        // Flushing first makes a write error show up here, not later as a false disagreement
        // between the loader and pugixml.
        if (!file.flush()) fail("cannot write the temporary file", path);
    }

    std::string path;
};

InputFile& inputFile() {
    // Created at the first input and removed at normal exit. An abort skips the destructor, so the
    // file of a failing input stays on disk.
    static InputFile file;
    return file;
}

// pugixml's own verdict on the bytes, and what the loader has to build from them.
struct Verdict {
    bool parses = false;
    Reference::ExpectedCollection expected;
};

Verdict pugixmlVerdict(const uint8_t* data, size_t size) {
    pugi::xml_document document;
    Verdict verdict;
    // Options and encoding decide which bytes count as well formed, so the comparison holds only
    // while the loader parses with equivalent ones.
    verdict.parses = document.load_buffer(data, size, pugi::parse_full, pugi::encoding_auto).status == pugi::status_ok;
    // Worked out while the document is still alive. For bytes that do not parse, expected stays at
    // its default, so callers look at parses first.
    if (verdict.parses) verdict.expected = Reference::expectedCollection(document);
    return verdict;
}

std::vector<TestHost::LogRecord> errorRecords() {
    std::vector<TestHost::LogRecord> errors;
    for (const TestHost::LogRecord& record : host().records()) {
        // Only this exact severity is kept, so records of other severities do not affect the
        // counts checked below.
        if (record.severity == Kestrin::LOG_ERROR) errors.push_back(record);
    }
    return errors;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    // compare cuts the range at the end of text, so a text shorter than the prefix is simply
    // unequal.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Text fields end in a zero byte and hold only zero bytes after their text.
void checkTextField(const char (&field)[1024], const char* name) {
    // Without a zero byte strnlen answers 1024, so the longest text that passes has 1023 bytes.
    // For "abc" the loop below covers bytes 3 to 1023.
    const size_t length = strnlen(field, sizeof field);
    check(length < sizeof field, "text field without a terminator", name);
    for (size_t at = length; at < sizeof field; ++at) check(field[at] == 0, "bytes after a text are not zero", name);
}

std::string describeItem(const std::string& key, Kestrin::ItemType type, std::size_t size) {
    return key + " type " + std::to_string(static_cast<int>(type)) + " size " + std::to_string(size);
}

void checkItems(Kestrin::IDictionary* dictionary, const std::vector<Reference::ExpectedItem>& expected,
                const char* which) {
    check(dictionary != nullptr, "a preset handed out no dictionary", which);
    const std::vector<TestHost::StoredItem> items = host().items(dictionary);
    // Has to come before the loop, which indexes expected with positions taken from items.
    check(items.size() == expected.size(), "wrong number of items", std::string(which) + ": " +
          std::to_string(items.size()) + " instead of " + std::to_string(expected.size()));
    for (std::size_t at = 0; at < items.size(); ++at) {
        const TestHost::StoredItem& item = items[at];
        const Reference::ExpectedItem& want = expected[at];
        const std::string detail = std::string(which) + " item " + std::to_string(at) + ": " +
                                   describeItem(item.key, item.type, item.bytes.size()) + ", expected " +
                                   describeItem(want.key, want.type, want.bytes.size());
        check(item.key == want.key && item.type == want.type && item.valueSet, "wrong item", detail);
        // For an onlySize item the four bytes themselves are not compared, just their number;
        // other items must match byte for byte.
        check(want.onlySize ? item.bytes.size() == 4 : item.bytes == want.bytes, "wrong item value", detail);
    }
    // Gives back the reference that the preset's getter handed out; if kept, it would count as a
    // live object at the end of the input.
    dictionary->release();
}

void checkText(const char (&field)[1024], const std::string& expected, const char* name) {
    // Comes first because the conversion to std::string below reads up to a zero byte and relies
    // on one being inside the field.
    checkTextField(field, name);
    check(std::string(field) == expected, "wrong text", name);
}

void checkPreset(IPreset* preset, const Reference::ExpectedPreset& expected) {
    const Varnix::PresetData* data = preset->getData();
    checkText(data->category, expected.category, "category");
    checkText(data->name, expected.name, "name");
    checkText(data->desc, expected.desc, "desc");
    checkText(data->extension, expected.extension, "extension");
    checkText(data->id, expected.id, "id");
    check(data->rank == expected.rank, "wrong rank", std::to_string(data->rank));
    check(data->streamFlags == expected.streamFlags, "wrong streamFlags", std::to_string(data->streamFlags));
    // One pointer serves all three getters: checkItems releases each dictionary before the next
    // call overwrites it.
    Kestrin::IDictionary* dictionary = nullptr;
    check(preset->getContainerParams(&dictionary) == Varnix::OK, "getContainerParams failed");
    checkItems(dictionary, expected.container, "container");
    check(preset->getAudioParams(&dictionary) == Varnix::OK, "getAudioParams failed");
    checkItems(dictionary, expected.audio, "audio");
    check(preset->getVideoParams(&dictionary) == Varnix::OK, "getVideoParams failed");
    checkItems(dictionary, expected.video, "video");
}

void checkCollection(IPresetCollection* collection, const Reference::ExpectedCollection& expected) {
    const Varnix::PresetCollectionData* header = collection->getData();
    checkText(header->version, expected.version, "version");
    checkText(header->categories, expected.categories, "categories");
    checkText(header->defaultCategory, expected.defaultCategory, "defaultCategory");
    check(header->defaultPreset == expected.defaultPreset, "wrong defaultPreset", std::to_string(header->defaultPreset));
    const int32_t count = collection->getCount();
    // The sign is tested before the cast, since -1 would turn into a huge unsigned number. Equal
    // sizes also keep the index into expected.presets in range below.
    check(count >= 0 && static_cast<std::size_t>(count) == expected.presets.size(), "wrong preset count",
          std::to_string(count) + " instead of " + std::to_string(expected.presets.size()));
    for (int32_t index = 0; index < count; ++index) {
        IPreset* preset = nullptr;
        check(collection->getPreset(static_cast<uint32_t>(index), &preset) == Varnix::OK && preset,
              "getPreset failed inside the count");
        checkPreset(preset, expected.presets[static_cast<std::size_t>(index)]);
        // Each preset is released before the next is fetched, so that none is still held when the
        // caller releases the collection and expects a count of zero.
        preset->release();
    }
    // The index equal to the count is the first one outside, 0 for an empty collection. The
    // pointer starts as null and must still be null after the refusal.
    IPreset* untouched = nullptr;
    check(collection->getPreset(static_cast<uint32_t>(count), &untouched) == Varnix::OUT_OF_RANGE && !untouched,
          "getPreset past the end did not answer OUT_OF_RANGE");
}

void checkParseFailureRecords(const std::string& path) {
    const std::vector<TestHost::LogRecord> errors = errorRecords();
    // The count is checked before the records are indexed. Their order is fixed, but of the
    // description and offset only the leading words are compared, not the values.
    check(errors.size() == 3, "a parse failure did not write three error records");
    check(errors[0].text == "Failed to parse XML [" + path + "]", "first record", errors[0].text);
    check(startsWith(errors[1].text, "Error description: "), "second record", errors[1].text);
    check(startsWith(errors[2].text, "Error offset: "), "third record", errors[2].text);
}

// A parsed document fails only through the first number that cannot be read.
void checkConversionFailureRecord(const std::string& path, const std::string& error) {
    const std::vector<TestHost::LogRecord> errors = errorRecords();
    check(errors.size() == 1, "a failed conversion did not write exactly one error record");
    // The whole text is compared, so with the error "invalid stoi argument" the record must end in
    // "]: invalid stoi argument".
    const std::string expected = "Failed to load preset collection [" + path + "]: " + error;
    check(errors[0].text == expected, "wrong record for a failed conversion", errors[0].text + " instead of " + expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const InputFile& file = inputFile();
    file.write(data, size);
    const Verdict verdict = pugixmlVerdict(data, size);

    host().reset();
    // Taken after the reset and before the load, so the comparison at the end measures what this
    // one input left behind.
    const int32_t liveBefore = host().liveObjects();
    // A recognisable non-null value that is never dereferenced. It tells a pointer the loader left
    // alone from one it set to null.
    auto* const sentinel = reinterpret_cast<IPresetCollection*>(uintptr_t{0x5a5a5a5a});
    IPresetCollection* collection = sentinel;
    const Varnix::Result result = loadPresetCollection(file.path.c_str(), &collection);

    check(result == Varnix::OK || result == Varnix::FAILED, "result neither OK nor FAILED",
          std::to_string(result));
    if (result == Varnix::OK) {
        check(verdict.parses, "OK for bytes that pugixml does not parse");
        check(verdict.expected.error.empty(), "OK although a number cannot be read", verdict.expected.error);
        check(collection != sentinel && collection != nullptr, "OK without a collection");
        check(errorRecords().empty(), "OK with an error record");
        checkCollection(collection, verdict.expected);
        // Runs after checkCollection has released its presets. A result of 0 means the caller held
        // the last reference.
        check(collection->release() == 0, "the caller's release did not destroy the collection");
    } else {
        check(collection == sentinel, "FAILED wrote the caller's pointer");
        // The two causes of failure leave different records: a conversion error writes one, a
        // parse failure three. A document that parses and has no expected error must not get here.
        if (verdict.parses) {
            check(!verdict.expected.error.empty(), "FAILED for a document that has to load");
            checkConversionFailureRecord(file.path, verdict.expected.error);
        } else {
            checkParseFailureRecords(file.path);
        }
    }
    // Reached after success and failure alike, so a load that stops halfway must also have
    // released the host objects it had made.
    check(host().liveObjects() == liveBefore, "host objects left alive",
          std::to_string(host().liveObjects() - liveBefore));
    return 0;
}
