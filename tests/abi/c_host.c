/* A host written in C from the published binary layouts alone, with none of the
 * project's headers: it loads the library at run time, finds the three exports by
 * name, reads the records at their byte offsets and calls the objects' operations
 * by their position in the operation table.
 *
 *   c_host VARNIX_LIBRARY KESTRIN_LIBRARY
 *
 * Writes a small preset collection into the working folder, checks what the
 * library makes of it, and exits 0 when every check holds. */
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

/* Exports are cdecl. Operations are C++ member functions of the host's compiler:
 * thiscall on 32-bit Windows (the object in ECX, the callee pops the arguments),
 * the object as first argument elsewhere. */
#if defined(_WIN32)
#define EXPORT_CALL __cdecl
#else
#define EXPORT_CALL
#endif
#if defined(_WIN32) && defined(__i386__)
#define METHOD_CALL __attribute__((thiscall))
#else
#define METHOD_CALL
#endif

/* The answers the checks compare against. The functions are declared to return int32_t rather than
   this enum, whose width C leaves to the compiler. */
enum { RESULT_OK = 0, RESULT_FAILED = 1, RESULT_INVALID_ARGUMENT = 2, RESULT_OUT_OF_RANGE = 3,
       RESULT_NOT_IMPLEMENTED = 8 };

#define TEXT_FIELD 1024

/* The layout has no padding: 1024 + 1024 + 4 + 1024 = 3076. The struct only feeds the assertions
   below; the loaded header is read by byte offset. */
typedef struct {
    char version[TEXT_FIELD];
    char categories[TEXT_FIELD];
    int32_t defaultPreset;
    char defaultCategory[TEXT_FIELD];
} PresetCollectionData;

/* Five texts fill bytes 0 to 5119, then two words follow at 5120 and 5124. The host fills one of
   these for setData, so it must match the library's record byte for byte. */
typedef struct {
    char category[TEXT_FIELD];
    char name[TEXT_FIELD];
    char desc[TEXT_FIELD];
    char extension[TEXT_FIELD];
    char id[TEXT_FIELD];
    uint32_t streamFlags;
    int32_t rank;
} PresetData;

/* A compiler that lays the records out differently stops here at build time, before any offset is
   misread at run time. */
_Static_assert(sizeof(PresetCollectionData) == 3076, "collection record size");
_Static_assert(offsetof(PresetCollectionData, defaultCategory) == 2052, "defaultCategory offset");
_Static_assert(sizeof(PresetData) == 5128, "preset record size");
_Static_assert(offsetof(PresetData, streamFlags) == 5120, "streamFlags offset");

/* Operation tables, in table order. */
typedef struct Object Object;
/* The two entries that open every operation table here. An object can therefore be released
   through this view without knowing its full table, as is done with the dictionaries. */
typedef struct {
    int32_t(METHOD_CALL* addRef)(Object* self);
    int32_t(METHOD_CALL* release)(Object* self);
} ObjectOps;
/* Only the first word of an object is known to the host: the pointer to its table. Objects are
   held by pointer and never copied or sized here. */
struct Object {
    const ObjectOps* ops;
};

typedef struct Preset Preset;
/* The order is the contract: getAudioParams is at position 5, so its pointer lies 20 bytes into
   the table on a 32-bit target and 40 on a 64-bit one. An entry added or moved shifts every call
   after it. */
typedef struct {
    int32_t(METHOD_CALL* addRef)(Preset* self);
    int32_t(METHOD_CALL* release)(Preset* self);
    void*(METHOD_CALL* getData)(Preset* self);
    void(METHOD_CALL* setData)(Preset* self, const void* source);
    int32_t(METHOD_CALL* getContainerParams)(Preset* self, Object** out);
    int32_t(METHOD_CALL* getAudioParams)(Preset* self, Object** out);
    int32_t(METHOD_CALL* getVideoParams)(Preset* self, Object** out);
} PresetOps;
struct Preset {
    const PresetOps* ops;
};

typedef struct Collection Collection;
/* The index is unsigned while the count is signed, which matters for the largest index tried in
   checkLoadedCollection. */
typedef struct {
    int32_t(METHOD_CALL* addRef)(Collection* self);
    int32_t(METHOD_CALL* release)(Collection* self);
    void*(METHOD_CALL* getData)(Collection* self);
    void(METHOD_CALL* setData)(Collection* self, const void* source);
    int32_t(METHOD_CALL* getCount)(Collection* self);
    int32_t(METHOD_CALL* getPreset)(Collection* self, uint32_t index, Preset** out);
} CollectionOps;
struct Collection {
    const CollectionOps* ops;
};

typedef int32_t(EXPORT_CALL* CreatePresetFn)(Preset** out);
typedef int32_t(EXPORT_CALL* LoadPresetCollectionFn)(const char* path, Collection** out);
/* The library defines this export with `...` and reads no argument. On 32-bit Windows the cdecl
   caller removes what it pushed, so two arguments leave the stack balanced. */
typedef int32_t(EXPORT_CALL* SavePresetCollectionFn)(const char* path, Collection* collection);
typedef int32_t(EXPORT_CALL* LiveObjectCountFn)(void);

/* Decides the exit code, and gates the calls in main. Its address also serves as a recognisable
   non-null pointer that is compared but never dereferenced. */
static int failures = 0;

/* Records a failure and carries on, so one run can report several. A caller that needs a pointer
   afterwards must test it itself. */
static void check(int holds, const char* what) {
    if (!holds) {
        fprintf(stderr, "FAIL: %s\n", what);
        ++failures;
    }
}

static void* openLibrary(const char* path) {
#if defined(_WIN32)
    return (void*)LoadLibraryA(path);
#else
    /* RTLD_NOW resolves the library's functions at once, so an unresolved one shows up as a failed
       load and not in the middle of a check. */
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
#endif
}

static void closeLibrary(void* library) {
#if defined(_WIN32)
    FreeLibrary((HMODULE)library);
#else
    dlclose(library);
#endif
}

/* Function and data pointers differ in C; the loader hands out one address that
 * is copied into the function pointer byte for byte. */
static void findExport(void* library, const char* name, void* function, size_t size) {
#if defined(_WIN32)
    FARPROC found = GetProcAddress((HMODULE)library, name);
#else
    void* found = dlsym(library, name);
#endif
    /* A failed lookup leaves a null function pointer, which main never calls because the failure
       is counted. */
    memset(function, 0, size);
    if (found) {
        /* `size` must not exceed the size of `found`; the callers pass the size of a function
           pointer. */
        memcpy(function, &found, size);
    } else {
        fprintf(stderr, "FAIL: the library does not export %s\n", name);
        ++failures;
    }
}

/* Copying avoids any demand on alignment or type. A negative field comes back as its unsigned
   pattern: -7 reads as 4294967289 and the caller casts it back. */
static uint32_t word32At(const void* record, size_t offset) {
    uint32_t value;
    memcpy(&value, (const unsigned char*)record + offset, sizeof value);
    return value;
}

/* The result points into the object's own record, so it is usable only while the caller holds that
   object. */
static const char* textAt(const void* record, size_t offset) {
    return (const char*)record + offset;
}

static const char kCollectionPath[] = "c_host_collection.xml";
/* The values exercise the reader: a hexadecimal defaultPreset, a negative rank, one preset with an
   audio and a video stream, and one with no children and most attributes left out. */
static const char kCollection[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<PresetCollection version=\"2.5\" categories=\"Video|Audio\" defaultPreset=\"0x10\" defaultCategory=\"Video\">\n"
    "  <Preset category=\"Video\" name=\"Clip\" extension=\"mp4\" id=\"clip\" rank=\"-7\">\n"
    "    <Container><MediaFormat>mp4</MediaFormat></Container>\n"
    "    <Stream type=\"audio\"><Codec>aac</Codec><Bitrate>128000</Bitrate></Stream>\n"
    "    <Stream type=\"video\"><Codec>h264</Codec><Width>640</Width></Stream>\n"
    "  </Preset>\n"
    "  <Preset category=\"Audio\" name=\"Voice\" rank=\"3\"/>\n"
    "</PresetCollection>\n";

static int writeCollection(void) {
    FILE* file = fopen(kCollectionPath, "wb");
    if (!file) return 0;
    /* The terminating zero of the string is not part of the file, hence the size less one. */
    const int written = fwrite(kCollection, 1, sizeof kCollection - 1, file) == sizeof kCollection - 1;
    /* fclose comes first so that the file is closed even after a short write; a failure while
       flushing counts as well. */
    return fclose(file) == 0 && written;
}

static void checkCreatedPreset(CreatePresetFn createPreset) {
    check(createPreset(NULL) == RESULT_INVALID_ARGUMENT, "createPreset(NULL) answers INVALID_ARGUMENT");

    Preset* preset = NULL;
    check(createPreset(&preset) == RESULT_OK && preset != NULL, "createPreset hands out a preset");
    if (!preset) return;
    /* A new preset starts with one reference, the host's. The count goes 1, 2, 1 here and reaches
       0 only at the end of this function. */
    check(preset->ops->addRef(preset) == 2, "addRef on a new preset returns 2");
    check(preset->ops->release(preset) == 1, "release then returns 1");

    static PresetData source;
    /* The comparison below covers all 5128 bytes, so the bytes behind each text's terminator need
       known values too. */
    memset(&source, 0, sizeof source);
    strcpy(source.name, "Made by the host");
    source.streamFlags = 2;
    source.rank = 99;
    /* Fetched before setData on purpose: the same address must then show the new contents, which
       proves the record is overwritten in place. */
    void* data = preset->ops->getData(preset);
    preset->ops->setData(preset, &source);
    check(preset->ops->getData(preset) == data, "getData keeps its address");
    check(memcmp(data, &source, sizeof source) == 0, "setData copies the whole record");
    check(word32At(data, 5120) == 2 && word32At(data, 5124) == 99, "streamFlags at 5120, rank at 5124");

    /* Starting from null exposes a getter that answers OK without handing anything out. */
    Object* dictionaries[3] = {NULL, NULL, NULL};
    check(preset->ops->getContainerParams(preset, &dictionaries[0]) == RESULT_OK, "getContainerParams answers OK");
    check(preset->ops->getAudioParams(preset, &dictionaries[1]) == RESULT_OK, "getAudioParams answers OK");
    check(preset->ops->getVideoParams(preset, &dictionaries[2]) == RESULT_OK, "getVideoParams answers OK");
    for (int i = 0; i < 3; ++i) {
        check(dictionaries[i] != NULL, "a new preset has its three dictionaries");
        /* Each getter hands out a reference of its own. Giving it back must leave at least one,
           the preset's. */
        if (dictionaries[i]) check(dictionaries[i]->ops->release(dictionaries[i]) >= 1, "the preset keeps its dictionary");
    }
    check(dictionaries[0] != dictionaries[1] && dictionaries[1] != dictionaries[2], "the three dictionaries differ");
    check(preset->ops->release(preset) == 0, "the last release returns 0");
}

/* Borrows one preset from the collection and gives the reference back at the end. The record is
   read before that release. */
static void checkPresetAt(Collection* collection, uint32_t index, const char* name, uint32_t streamFlags,
                          int32_t rank) {
    Preset* preset = NULL;
    check(collection->ops->getPreset(collection, index, &preset) == RESULT_OK && preset, "getPreset in range");
    if (!preset) return;
    const void* data = preset->ops->getData(preset);
    check(strcmp(textAt(data, 1024), name) == 0, "name at 1024");
    check(word32At(data, 5120) == streamFlags, "streamFlags at 5120");
    check((int32_t)word32At(data, 5124) == rank, "rank at 5124");

    Object* audio = NULL;
    check(preset->ops->getAudioParams(preset, &audio) == RESULT_OK && audio, "getAudioParams by position");
    if (audio) check(audio->ops->release(audio) >= 1, "the preset keeps its audio dictionary");
    check(preset->ops->release(preset) >= 1, "the collection keeps its preset");
}

static void checkLoadedCollection(LoadPresetCollectionFn loadPresetCollection) {
    /* A null start would hide a failed load that clears the pointer; this address makes any write
       visible. */
    Collection* untouched = (Collection*)&failures;
    Collection* missing = untouched;
    check(loadPresetCollection("no such file.xml", &missing) == RESULT_FAILED, "a missing file answers FAILED");
    check(missing == untouched, "a failed load leaves the pointer as it was");

    /* The remaining checks need the file, so failing to write it is counted and ends them. */
    if (!writeCollection()) {
        check(0, "the collection file can be written into the working folder");
        return;
    }
    Collection* collection = NULL;
    check(loadPresetCollection(kCollectionPath, &collection) == RESULT_OK && collection, "the collection loads");
    /* Removed before the null check, so the file goes whether or not the load worked. The checks
       that follow also show that the collection no longer needs it. */
    remove(kCollectionPath);
    if (!collection) return;

    const void* header = collection->ops->getData(collection);
    check(strcmp(textAt(header, 0), "2.5") == 0, "version at 0");
    check(strcmp(textAt(header, 1024), "Video|Audio") == 0, "categories at 1024");
    /* The file says 0x10, so 16 shows that the hexadecimal prefix was understood. */
    check(word32At(header, 2048) == 16, "defaultPreset at 2048");
    check(strcmp(textAt(header, 2052), "Video") == 0, "defaultCategory at 2052");

    check(collection->ops->getCount(collection) == 2, "getCount counts both presets");
    /* Clip has an audio and a video stream and must give streamFlags 3; Voice has no stream and
       must give 0. */
    checkPresetAt(collection, 0, "Clip", 3, -7);
    checkPresetAt(collection, 1, "Voice", 0, 3);

    /* Index 2 is the first one past the end. 4294967295 would be -1 as a signed number and pass a
       bare "less than count" test, so it shows that the index is compared as unsigned. */
    Preset* beyond = (Preset*)&failures;
    check(collection->ops->getPreset(collection, 2, &beyond) == RESULT_OUT_OF_RANGE, "index 2 of 2 is OUT_OF_RANGE");
    check(collection->ops->getPreset(collection, 0xFFFFFFFFu, &beyond) == RESULT_OUT_OF_RANGE,
          "index 4294967295 is OUT_OF_RANGE");
    check(beyond == (Preset*)&failures, "OUT_OF_RANGE leaves the pointer as it was");

    /* Every preset borrowed above has been given back; only the host's reference from the load
       remains. After the last release the collection must not be used. */
    check(collection->ops->addRef(collection) == 2, "addRef on the loaded collection returns 2");
    check(collection->ops->release(collection) == 1, "release then returns 1");
    check(collection->ops->release(collection) == 0, "the last release returns 0");
}

/* Exits with 2 when the checks cannot start, 1 when a check or lookup failed, and 0 otherwise. */
int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: c_host VARNIX_LIBRARY KESTRIN_LIBRARY\n");
        return 2;
    }
    void* varnix = openLibrary(argv[1]);
    void* kestrin = openLibrary(argv[2]);
    if (!varnix || !kestrin) {
        /* If the first library did load, the second is the one that failed; if neither did, the
           first is named. */
        fprintf(stderr, "c_host: cannot load %s\n", varnix ? argv[2] : argv[1]);
        return 2;
    }

    CreatePresetFn createPreset;
    LoadPresetCollectionFn loadPresetCollection;
    SavePresetCollectionFn savePresetCollection;
    LiveObjectCountFn liveObjectCount;
    /* All four are looked up before the count is tested, so each absent export is reported in the
       same run. */
    findExport(varnix, "createPreset", &createPreset, sizeof createPreset);
    findExport(varnix, "loadPresetCollection", &loadPresetCollection, sizeof loadPresetCollection);
    findExport(varnix, "savePresetCollection", &savePresetCollection, sizeof savePresetCollection);
    findExport(kestrin, "kestrinLiveObjectCount", &liveObjectCount, sizeof liveObjectCount);

    if (failures == 0) {
        /* Taken before the first object is created. Comparing with this number rather than zero
           allows for objects that exist already. */
        const int32_t liveBefore = liveObjectCount();
        check(savePresetCollection("out.xml", NULL) == RESULT_NOT_IMPLEMENTED, "savePresetCollection answers 8");
        checkCreatedPreset(createPreset);
        checkLoadedCollection(loadPresetCollection);
        check(liveObjectCount() == liveBefore, "every dictionary and logger went back to Kestrin");
    }

    /* The libraries go last: tables and function pointers obtained from them, liveObjectCount
       included, are unusable afterwards. */
    closeLibrary(kestrin);
    closeLibrary(varnix);
    if (failures > 0) {
        fprintf(stderr, "c_host: %d check(s) failed\n", failures);
        return 1;
    }
    printf("c_host: the library works for a C host built from the published layouts\n");
    return 0;
}
