/*
 * A player written in C: the public header must compile as strict C99
 * (-std=c99 -pedantic -Werror), and the calling sequence of the interface
 * must work from C under both names of every entry point. Also built
 * against an installed copy of the library by the install test.
 */
#include <qeb_subparse.h>

#include <stdio.h>
#include <string.h>

/* Runs three small TTML documents through the library's whole calling sequence, once with the
   entry points of each name set. Each pass calls init, converts every document on a handle of its
   own, then calls deinit. One document's run goes from create through send, reset, two more sends
   and read to quick quit and destroy, comparing the cue and pairs with the table on the way.
   Failed checks add to one shared counter, which decides the exit status. */
struct Case {
    const char *name;
    const char *document;
    int32_t timeOffsetMs;
    int64_t timeBaseMs;
    int64_t startMs;     /* of the single cue */
    int32_t durationMs;
    const char *text;
    int32_t elementIndex;
    uint32_t pairCount;  /* pairs of the whole document */
};

/* Times are in milliseconds and a frame is a thirtieth of a second, so 00:00:02:15 is 2500 and the
   first cue lasts 1500. In the second case the start is 1000 - 500 + 10000 = 10500, while the
   duration ignores both shifts. Elements count from 1 at tt, which makes p number 3 under body.
   The begin and end attributes yield no pairs. */
static const struct Case cases[] = {
    {"clock time with frames", "<tt><p begin=\"00:00:01:00\" end=\"00:00:02:15\">Hi</p></tt>", 0, 0, 1000, 1500,
     "Hi", 2, 0},
    {"offset and time base", "<tt><body><p begin=\"1.0s\" end=\"2.5s\" style=\"s1\">a<br/>b</p></body></tt>",
     -500, 10000, 10500, 1500, "a b", 3, 1},
    {"pairs of an element without text", "<tt xml:lang=\"en\"><p id=\"x\" begin=\"0.5s\" end=\"1.0s\">x</p></tt>", 0,
     0, 500, 500, "x", 2, 2},
};

typedef int32_t (*CreateFn)(const SubCreateAttr *, uint32_t *);
typedef int32_t (*SendFn)(uint32_t, void *, uint32_t);
typedef int32_t (*ReadFn)(uint32_t, int64_t, SubNode **, uint32_t *, SubKeyValue **, uint32_t *);
typedef int32_t (*HandleFn)(uint32_t);

/* One interface under one of its two names. */
struct Names {
    const char *prefix;
    CreateFn create;
    SendFn send;
    ReadFn read;
    HandleFn reset;
    HandleFn quickQuit;
    HandleFn destroy;
};

/* Both rows fill the same pointer types, so the compiler rejects an entry point whose signature
   differs between the names. Init and deinit are chosen in main instead. */
static const struct Names names[] = {
    {"SUB_Parse_", SUB_Parse_Create, SUB_Parse_SendData, SUB_Parse_ReadSubNodes, SUB_Parse_Reset,
     SUB_Parse_QuickQuitRequest, SUB_Parse_Destroy},
    {"QEB_SVR_SUB_Parse_", QEB_SVR_SUB_Parse_Create, QEB_SVR_SUB_Parse_SendData, QEB_SVR_SUB_Parse_ReadSubNodes,
     QEB_SVR_SUB_Parse_Reset, QEB_SVR_SUB_Parse_QuickQuitRequest, QEB_SVR_SUB_Parse_Destroy},
};

static int failures = 0;

/* Only reports and counts; the caller carries on, so it must itself guard anything a failed
   condition makes unusable. */
static void check(int ok, const char *prefix, const char *name, const char *what) {
    if (!ok) {
        fprintf(stderr, "FAILED %s / %s: %s\n", prefix, name, what);
        ++failures;
    }
}

static void runCase(const struct Names *api, const struct Case *c) {
    static const char dropped[] = "<tt><p end=\"9.0s\">dropped</p></tt>";
    SubCreateAttr attr;
    /* Starts out of range, so a create that returns 0 without storing a handle is still caught. */
    uint32_t handle = SUB_PARSE_MAX_HANDLES;
    char piece[512];
    size_t length = strlen(c->document);
    size_t half = length / 2;
    SubNode *nodes = NULL;
    SubKeyValue *pairs = NULL;
    uint32_t nodeCount = 0;
    uint32_t pairCount = 0;

    memset(&attr, 0, sizeof attr);
    attr.timeOffsetMs = c->timeOffsetMs;
    check(length < sizeof piece, api->prefix, c->name, "document fits the piece buffer");
    /* The check above does not stop the run, and the copy below would overflow the buffer. */
    if (length >= sizeof piece) return;
    if (api->create(&attr, &handle) != 0 || handle >= SUB_PARSE_MAX_HANDLES) {
        check(0, api->prefix, c->name, "create");
        return;
    }

    /* Input that a reset drops never reaches the next read cycle. */
    memcpy(piece, dropped, sizeof dropped);
    /* The size leaves out the terminating zero, so only markup is sent. */
    check(api->send(handle, piece, (uint32_t)(sizeof dropped - 1)) == 0, api->prefix, c->name, "send before reset");
    check(api->reset(handle) == 0, api->prefix, c->name, "reset");

    /* The document in two pieces, as a stream delivers it. */
    memcpy(piece, c->document, length);
    /* The cut ignores markup: the first document has 56 bytes and is split at 28, inside the
       attribute name "end". An odd length gives the second piece the extra byte. */
    check(api->send(handle, piece, (uint32_t)half) == 0, api->prefix, c->name, "send first piece");
    check(api->send(handle, piece + half, (uint32_t)(length - half)) == 0, api->prefix, c->name,
          "send second piece");
    check(api->read(handle, c->timeBaseMs, &nodes, &nodeCount, &pairs, &pairCount) == 0, api->prefix, c->name,
          "read");
    check(nodeCount == 1 && nodes != NULL, api->prefix, c->name, "one cue");
    /* Repeats the condition just checked because a failed check returns and nodes[0] must not be
       touched. */
    if (nodeCount == 1 && nodes != NULL) {
        check(nodes[0].startMs == c->startMs, api->prefix, c->name, "startMs");
        check(nodes[0].durationMs == c->durationMs, api->prefix, c->name, "durationMs");
        check(strcmp(nodes[0].text, c->text) == 0, api->prefix, c->name, "text");
        /* The size counts the terminating zero, so "Hi" gives 3. */
        check(nodes[0].textSize == strlen(c->text) + 1, api->prefix, c->name, "textSize");
        check(nodes[0].elementIndex == c->elementIndex, api->prefix, c->name, "elementIndex");
    }
    check(pairCount == c->pairCount, api->prefix, c->name, "pair count");
    if (pairCount > 0 && pairs != NULL)
        check(pairs[0].keySize == strlen(pairs[0].key) + 1 && pairs[0].valueSize == strlen(pairs[0].value) + 1,
              api->prefix, c->name, "pair sizes");

    check(api->quickQuit(handle) == 0, api->prefix, c->name, "quick quit");
    /* The handle doubles as the index into the table. The flag is read before destroy, while the
       slot still belongs to this handle. */
    check(subProtocol[handle].quitRequested == 1, api->prefix, c->name, "quit flag in the exported table");
    check(api->destroy(handle) == 0, api->prefix, c->name, "destroy");
    check(subProtocol[handle].inUse == 0, api->prefix, c->name, "slot freed");
}

int main(void) {
    size_t n;
    size_t i;
    for (n = 0; n < sizeof names / sizeof names[0]; ++n) {
        /* Index 0 must stay the SUB_Parse_ row of names, or the library would be initialised under
           one name and used under the other. */
        int32_t (*init)(void) = n == 0 ? SUB_Parse_Init : QEB_SVR_SUB_Parse_Init;
        int32_t (*deinit)(void) = n == 0 ? SUB_Parse_DeInit : QEB_SVR_SUB_Parse_DeInit;
        /* The call stands left of &&, so the flag is read only after init has returned. */
        check(init() == 0 && g_subParseInited == 1, names[n].prefix, "library", "init");
        for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) runCase(&names[n], &cases[i]);
        check(deinit() == 0 && g_subParseInited == 0, names[n].prefix, "library", "deinit");
    }
    if (failures == 0) printf("C consumer: %u cases under both names passed\n",
                              (unsigned)(sizeof cases / sizeof cases[0]));
    return failures == 0 ? 0 : 1;
}
