// Feeds arbitrary bytes to loadPresetCollection through a file, with the recording
// host as Kestrin. After every input: the result is OK or FAILED, it agrees with
// whether pugixml alone parses the bytes (a loaded document fails only through a
// number in a Stream that cannot be read, reported in one record), a loaded
// collection keeps the record invariants, and releasing it leaves no host object
// alive. Leaks of library objects are LeakSanitizer's part.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "kestrin/log_msg.h"
#include "recording_host.h"
#include "varnix/varnix.h"

namespace {

using TestHost::host;
using Varnix::IPreset;
using Varnix::IPresetCollection;

[[noreturn]] void fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "varnix_load_fuzzer: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
    std::abort();
}

void check(bool condition, const char* what, const std::string& detail = {}) {
    if (!condition) fail(what, detail);
}

// One file per process, so several fuzzing jobs can share a temporary folder.
class InputFile {
public:
    InputFile() {
        const char* folder = std::getenv("TMPDIR");
        std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/varnix-load-fuzz-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int descriptor = mkstemp(name.data());
        if (descriptor < 0) fail("cannot create a temporary file", pattern);
        close(descriptor);
        path = name.data();
    }
    ~InputFile() { std::remove(path.c_str()); }

    void write(const uint8_t* data, size_t size) const {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!file.flush()) fail("cannot write the temporary file", path);
    }

    std::string path;
};

InputFile& inputFile() {
    static InputFile file;
    return file;
}

bool pugixmlParses(const uint8_t* data, size_t size) {
    pugi::xml_document document;
    return document.load_buffer(data, size, pugi::parse_full, pugi::encoding_auto).status == pugi::status_ok;
}

std::vector<TestHost::LogRecord> errorRecords() {
    std::vector<TestHost::LogRecord> errors;
    for (const TestHost::LogRecord& record : host().records()) {
        if (record.severity == Kestrin::LOG_ERROR) errors.push_back(record);
    }
    return errors;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Text fields end in a zero byte and hold only zero bytes after their text.
void checkTextField(const char (&field)[1024], const char* name) {
    const size_t length = strnlen(field, sizeof field);
    check(length < sizeof field, "text field without a terminator", name);
    for (size_t at = length; at < sizeof field; ++at) check(field[at] == 0, "bytes after a text are not zero", name);
}

void checkItems(Kestrin::IDictionary* dictionary, bool container) {
    check(dictionary != nullptr, "a preset handed out no dictionary");
    for (const TestHost::StoredItem& item : host().items(dictionary)) {
        check(item.valueSet, "an item was added without a value", item.key);
        if (container) check(item.key == "MediaFormat", "unexpected container item", item.key);
        switch (item.type) {
            case Kestrin::ItemType::Binary:
                check(item.bytes.size() % 4 == 0 && (container ? item.bytes.size() == 4 : true),
                      "integer item of a wrong size", item.key);
                break;
            case Kestrin::ItemType::Rational:
                check(item.bytes.size() == 8, "pair item not 8 bytes", item.key);
                break;
            case Kestrin::ItemType::String:
                break;
            default:
                fail("unknown item type", item.key);
        }
    }
    dictionary->release();
}

void checkPreset(IPreset* preset) {
    const Varnix::PresetData* data = preset->getData();
    checkTextField(data->category, "category");
    checkTextField(data->name, "name");
    checkTextField(data->desc, "desc");
    checkTextField(data->extension, "extension");
    checkTextField(data->id, "id");
    check((data->streamFlags & ~3u) == 0, "streamFlags beyond the audio and video bits");
    Kestrin::IDictionary* dictionary = nullptr;
    check(preset->getContainerParams(&dictionary) == Varnix::OK, "getContainerParams failed");
    checkItems(dictionary, true);
    check(preset->getAudioParams(&dictionary) == Varnix::OK, "getAudioParams failed");
    checkItems(dictionary, false);
    check(preset->getVideoParams(&dictionary) == Varnix::OK, "getVideoParams failed");
    checkItems(dictionary, false);
}

void checkCollection(IPresetCollection* collection) {
    const Varnix::PresetCollectionData* header = collection->getData();
    checkTextField(header->version, "version");
    checkTextField(header->categories, "categories");
    checkTextField(header->defaultCategory, "defaultCategory");
    const int32_t count = collection->getCount();
    check(count >= 0, "negative preset count");
    for (int32_t index = 0; index < count; ++index) {
        IPreset* preset = nullptr;
        check(collection->getPreset(static_cast<uint32_t>(index), &preset) == Varnix::OK && preset,
              "getPreset failed inside the count");
        checkPreset(preset);
        preset->release();
    }
    IPreset* untouched = nullptr;
    check(collection->getPreset(static_cast<uint32_t>(count), &untouched) == Varnix::OUT_OF_RANGE && !untouched,
          "getPreset past the end did not answer OUT_OF_RANGE");
}

void checkParseFailureRecords(const std::string& path) {
    const std::vector<TestHost::LogRecord> errors = errorRecords();
    check(errors.size() == 3, "a parse failure did not write three error records");
    check(errors[0].text == "Failed to parse XML [" + path + "]", "first record", errors[0].text);
    check(startsWith(errors[1].text, "Error description: "), "second record", errors[1].text);
    check(startsWith(errors[2].text, "Error offset: "), "third record", errors[2].text);
}

// A loaded document fails only through a number that cannot be read.
void checkConversionFailureRecord(const std::string& path) {
    const std::vector<TestHost::LogRecord> errors = errorRecords();
    check(errors.size() == 1, "a failed conversion did not write exactly one error record");
    const std::string prefix = "Failed to load preset collection [" + path + "]: ";
    check(errors[0].text == prefix + "invalid stoi argument" || errors[0].text == prefix + "stoi argument out of range",
          "a loaded document failed for another reason", errors[0].text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const InputFile& file = inputFile();
    file.write(data, size);
    const bool parses = pugixmlParses(data, size);

    host().reset();
    const int32_t liveBefore = host().liveObjects();
    auto* const sentinel = reinterpret_cast<IPresetCollection*>(uintptr_t{0x5a5a5a5a});
    IPresetCollection* collection = sentinel;
    const Varnix::Result result = loadPresetCollection(file.path.c_str(), &collection);

    check(result == Varnix::OK || result == Varnix::FAILED, "result neither OK nor FAILED",
          std::to_string(result));
    if (result == Varnix::OK) {
        check(parses, "OK for bytes that pugixml does not parse");
        check(collection != sentinel && collection != nullptr, "OK without a collection");
        check(errorRecords().empty(), "OK with an error record");
        checkCollection(collection);
        check(collection->release() == 0, "the caller's release did not destroy the collection");
    } else {
        check(collection == sentinel, "FAILED wrote the caller's pointer");
        if (parses) {
            checkConversionFailureRecord(file.path);
        } else {
            checkParseFailureRecords(file.path);
        }
    }
    check(host().liveObjects() == liveBefore, "host objects left alive",
          std::to_string(host().liveObjects() - liveBefore));
    return 0;
}
