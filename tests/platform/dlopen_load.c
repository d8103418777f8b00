/*
 * Loads the shared object the way the player does (dlopen with RTLD_NOW |
 * RTLD_LOCAL, every name found with dlsym, nothing linked at build time),
 * then converts a document through the resolved entry points, once under
 * each of their two names. Usage: dlopen_load PATH-TO-SHARED-OBJECT
 */
#define _POSIX_C_SOURCE 200809L
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "qeb_subparse.h"

/* Opens the library given on the command line, looks up its parse function, slot table and init
   flag once, then runs one conversion for each name prefix. Each run builds the eight entry point
   names, resolves them all before calling any, and takes one handle from create to destroy. The
   exported table and flag are read between calls to confirm that they are the library's live
   state. Failed lookups and checks share one counter, which sets the exit status. */
enum { INIT, DEINIT, CREATE, DESTROY, RESET, QUICK_QUIT, SEND_DATA, READ_SUB_NODES, ENTRY_COUNT };
/* The order must match the enumerators, since one index picks both the name to look up and the
   slot that receives its address. */
static const char *const entryNames[ENTRY_COUNT] = {"Init",    "DeInit",           "Create",   "Destroy",
                                                    "Reset",   "QuickQuitRequest", "SendData", "ReadSubNodes"};
static const char *const prefixes[] = {"SUB_Parse_", "QEB_SVR_SUB_Parse_"};

static int failures = 0;

static void check(int ok, const char *prefix, const char *what) {
    if (!ok) {
        fprintf(stderr, "FAILED %s: %s\n", prefix, what);
        ++failures;
    }
}

/* Counts a missing name itself, so callers only need to test for null and stop. */
static void *resolve(void *library, const char *name) {
    void *address = dlsym(library, name);
    if (address == NULL) {
        fprintf(stderr, "FAILED: dlsym(%s): %s\n", name, dlerror());
        ++failures;
    }
    return address;
}

/* A function pointer from dlsym's object pointer, as POSIX allows. */
#define QEB_AS_FUNCTION(target, address) memcpy(&(target), &(address), sizeof(target))

static void convertUnder(void *library, const char *prefix, void *ttmlParse, SubProtocolSlot *table,
                         int32_t *inited) {
    void *entry[ENTRY_COUNT];
    /* The longest name, QEB_SVR_SUB_Parse_QuickQuitRequest, takes 35 bytes with its terminating
       zero. */
    char name[64];
    int32_t (*init)(void), (*deinit)(void), (*destroy)(uint32_t), (*reset)(uint32_t), (*quickQuit)(uint32_t);
    int32_t (*create)(const SubCreateAttr *, uint32_t *);
    int32_t (*sendData)(uint32_t, void *, uint32_t);
    int32_t (*readSubNodes)(uint32_t, int64_t, SubNode **, uint32_t *, SubKeyValue **, uint32_t *);
    /* A writable array, because the send function takes a plain void pointer. The begin time is in
       clock form and the end time in seconds, so one cue covers both notations. */
    char document[] = "<tt><p begin=\"00:00:02:00\" end=\"2.5s\" region=\"r1\">line<br/>two</p></tt>";
    SubCreateAttr attr;
    uint32_t handle = SUB_PARSE_MAX_HANDLES;
    SubNode *nodes = NULL;
    SubKeyValue *pairs = NULL;
    uint32_t nodeCount = 0, pairCount = 0;
    int i;

    for (i = 0; i < ENTRY_COUNT; ++i) {
        snprintf(name, sizeof name, "%s%s", prefix, entryNames[i]);
        entry[i] = resolve(library, name);
        /* A null address must not reach the function pointers below. */
        if (entry[i] == NULL) return;
    }
    QEB_AS_FUNCTION(init, entry[INIT]);
    QEB_AS_FUNCTION(deinit, entry[DEINIT]);
    QEB_AS_FUNCTION(create, entry[CREATE]);
    QEB_AS_FUNCTION(destroy, entry[DESTROY]);
    QEB_AS_FUNCTION(reset, entry[RESET]);
    QEB_AS_FUNCTION(quickQuit, entry[QUICK_QUIT]);
    QEB_AS_FUNCTION(sendData, entry[SEND_DATA]);
    QEB_AS_FUNCTION(readSubNodes, entry[READ_SUB_NODES]);

    check(init() == 0 && *inited == 1, prefix, "init raises the exported flag");
    memset(&attr, 0, sizeof attr);
    attr.timeOffsetMs = 250;
    check(create(&attr, &handle) == 0 && handle < SUB_PARSE_MAX_HANDLES, prefix, "create");
    /* The handle indexes the exported table from here on, so an out-of-range value ends the run. */
    if (handle >= SUB_PARSE_MAX_HANDLES) return;
    /* The exported table and parse function are the ones the library uses. */
    check(table[handle].inUse == 1, prefix, "slot in use in the exported table");
    /* Compares the stored bytes because C defines no comparison between a function pointer and the
       object pointer dlsym returns. */
    check(memcmp(&table[handle].parseFn, &ttmlParse, sizeof ttmlParse) == 0, prefix,
          "slot's parse function is the exported TTML_Parse");
    check(sendData(handle, document, (uint32_t)strlen(document)) == 0, prefix, "send");
    check(readSubNodes(handle, 1000, &nodes, &nodeCount, &pairs, &pairCount) == 0, prefix, "read");
    /* The start is 2000 from the document plus the offset 250 and the time base 1000. The duration
       is 2500 - 2000, and the line break becomes one blank. */
    check(nodeCount == 1 && nodes != NULL && nodes[0].startMs == 3250 && nodes[0].durationMs == 500 &&
              strcmp(nodes[0].text, "line two") == 0 && nodes[0].elementIndex == 2,
          prefix, "the cue");
    check(pairCount == 1 && pairs != NULL && strcmp(pairs[0].key, "region") == 0 &&
              strcmp(pairs[0].value, "r1") == 0 && pairs[0].elementIndex == 2,
          prefix, "the pair");
    /* Comes after the last use of nodes and pairs, which are not looked at again once the handle
       is reset. */
    check(reset(handle) == 0, prefix, "reset");
    check(quickQuit(handle) == 0 && table[handle].quitRequested == 1, prefix, "quick quit");
    check(destroy(handle) == 0 && table[handle].inUse == 0, prefix, "destroy");
    /* Lowers the flag again, so the run under the second prefix has to raise it anew. */
    check(deinit() == 0 && *inited == 0, prefix, "deinit lowers the exported flag");
}

/* Returns 2 for wrong usage and 1 for a failed load or check. */
int main(int argc, char **argv) {
    void *library;
    void *ttmlParse, *table, *inited;
    size_t p;
    if (argc != 2) {
        fprintf(stderr, "usage: %s PATH-TO-SHARED-OBJECT\n", argv[0]);
        return 2;
    }
    /* RTLD_NOW makes an unresolved function reference fail here, not at its first call. RTLD_LOCAL
       keeps the library's names out of the global scope, so they are found through this handle. */
    library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
        fprintf(stderr, "FAILED: dlopen: %s\n", dlerror());
        return 1;
    }
    ttmlParse = resolve(library, "TTML_Parse");
    table = resolve(library, "subProtocol");
    inited = resolve(library, "g_subParseInited");
    if (ttmlParse != NULL && table != NULL && inited != NULL)
        for (p = 0; p < sizeof prefixes / sizeof prefixes[0]; ++p)
            convertUnder(library, prefixes[p], ttmlParse, table, inited);
    /* Must come last, since every resolved address points into the library. */
    check(dlclose(library) == 0, "library", "dlclose");
    if (failures == 0) printf("dlopen: %u entry points under both names, TTML_Parse and subProtocol resolved\n",
                              (unsigned)ENTRY_COUNT);
    return failures == 0 ? 0 : 1;
}
