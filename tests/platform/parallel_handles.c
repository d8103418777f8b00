/*
 * Several player threads, each converting on its own handle at once. On
 * the ARM target this is what a wrong emulator set-up breaks first (a
 * mixed-in libc crashes in pthread_create), and it holds the library to
 * its promise that different handles work in parallel.
 */
#define _POSIX_C_SOURCE 200809L
#include <pthread.h>
#include <stdio.h>
#include <string.h>

#include "qeb_subparse.h"

enum { THREADS = 4, ROUNDS = 40 };

struct Stream {
    pthread_t thread;
    int number;     /* distinct per thread, so cues cannot be mixed up */
    int failures;
};

static void *play(void *argument) {
    struct Stream *stream = argument;
    int round;
    for (round = 0; round < ROUNDS; ++round) {
        SubCreateAttr attr;
        uint32_t handle = SUB_PARSE_MAX_HANDLES;
        char document[160];
        char expectedText[32];
        char expectedId[16];
        SubNode *nodes = NULL;
        SubKeyValue *pairs = NULL;
        uint32_t nodeCount = 0, pairCount = 0;
        const int seconds = stream->number + 1;
        int length;

        memset(&attr, 0, sizeof attr);
        attr.timeOffsetMs = stream->number;
        snprintf(expectedText, sizeof expectedText, "stream %d round %d", stream->number, round);
        snprintf(expectedId, sizeof expectedId, "s%d", stream->number);
        length = snprintf(document, sizeof document,
                          "<tt><p begin=\"%d.0s\" end=\"%d.5s\" id=\"%s\">%s</p></tt>", seconds, seconds,
                          expectedId, expectedText);
        if (SUB_Parse_Create(&attr, &handle) != 0) {
            ++stream->failures;
            continue;
        }
        if (SUB_Parse_SendData(handle, document, (uint32_t)length) != 0 ||
            SUB_Parse_ReadSubNodes(handle, round, &nodes, &nodeCount, &pairs, &pairCount) != 0 || nodeCount != 1 ||
            nodes[0].startMs != seconds * 1000 + stream->number + round || nodes[0].durationMs != 500 ||
            strcmp(nodes[0].text, expectedText) != 0 || pairCount != 1 ||
            strcmp(pairs[0].value, expectedId) != 0)
            ++stream->failures;
        if (SUB_Parse_Destroy(handle) != 0) ++stream->failures;
    }
    return NULL;
}

int main(void) {
    struct Stream streams[THREADS];
    int i, failures = 0;
    if (SUB_Parse_Init() != 0) return 1;
    for (i = 0; i < THREADS; ++i) {
        streams[i].number = i;
        streams[i].failures = 0;
        if (pthread_create(&streams[i].thread, NULL, play, &streams[i]) != 0) {
            fprintf(stderr, "FAILED: pthread_create\n");
            return 1;
        }
    }
    for (i = 0; i < THREADS; ++i) {
        pthread_join(streams[i].thread, NULL);
        if (streams[i].failures != 0) fprintf(stderr, "FAILED: stream %d, %d rounds\n", i, streams[i].failures);
        failures += streams[i].failures;
    }
    if (SUB_Parse_DeInit() != 0) ++failures;
    if (failures == 0) printf("%d threads, %d rounds each, on their own handles\n", THREADS, ROUNDS);
    return failures == 0 ? 0 : 1;
}
