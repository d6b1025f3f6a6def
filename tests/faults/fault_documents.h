// The documents that the fault suites load while services fail or memory runs
// out: the example collection fills every kind of dictionary item, the others
// make the loader write log records on the way or fail in each of its ways.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

struct FaultDocument {
    const char* name;
    std::string path;
};

// A path in the temporary folder of this process alone: test binaries of several
// builds (or several checkouts) may run at once and must not load each other's files.
inline std::string faultDocumentPath(const std::string& fileName) {
#if defined(_WIN32)
    const int processId = _getpid();
#else
    const int processId = static_cast<int>(getpid());
#endif
    return ::testing::TempDir() + "varnix-" + fileName + "-" + std::to_string(processId) + ".xml";
}

// The files this process wrote, removed when it ends.
class FaultDocumentFiles {
public:
    FaultDocumentFiles() = default;
    FaultDocumentFiles(const FaultDocumentFiles&) = delete;
    FaultDocumentFiles& operator=(const FaultDocumentFiles&) = delete;
    ~FaultDocumentFiles() {
        for (const std::string& path : paths) std::remove(path.c_str());
    }
    void add(const std::string& path) { paths.push_back(path); }

private:
    std::vector<std::string> paths;
};

inline std::string writeFaultDocument(const std::string& fileName, const std::string& content) {
    static FaultDocumentFiles written;
    const std::string path = faultDocumentPath(fileName);
    std::ofstream(path, std::ios::binary) << content;
    written.add(path);
    return path;
}

// `binary` keeps the files of test binaries that may run at the same time apart.
inline std::vector<FaultDocument> faultDocuments(const std::string& binary) {
    return {
        {"example collection", VARNIX_EXAMPLES_DIR "/presets.xml"},
        // Names that match nothing make the loader write warnings while it builds.
        {"unknown names", writeFaultDocument(binary + "-unknown-names", R"(<PresetCollection version="1">
  <P name="a"><Container><MediaFormat>mkv</MediaFormat></Container>
    <Stream type="video"><Codec>xvid</Codec><Width>640|320</Width><FrameRate>25</FrameRate></Stream>
    <Stream type="audio"><Codec>opus</Codec><SampleRate>48000</SampleRate><AdditionalCodecParam>x y</AdditionalCodecParam></Stream>
  </P>
  <P name="b"><Container><MediaFormat>mp4</MediaFormat></Container></P>
</PresetCollection>)")},
        // A number that cannot be read ends the load after two presets were built.
        {"bad number", writeFaultDocument(binary + "-bad-number", R"(<PresetCollection>
  <P><Stream type="audio"><Bitrate>128000</Bitrate></Stream></P>
  <P><Stream type="video"><Width>1280</Width><Bitrate>fast</Bitrate></Stream></P>
</PresetCollection>)")},
        {"parse error", writeFaultDocument(binary + "-parse-error", "<PresetCollection><P></Stream></PresetCollection>")},
        {"missing file", faultDocumentPath(binary + "-no-such-file")},
    };
}
