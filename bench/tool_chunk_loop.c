/* The floor for subparse --chunk 1: a plain C loop that sends a file to one
 * handle in 1-byte SUB_Parse_SendData calls and runs one read cycle, as a
 * player feeding a byte at a time would. Prints the seconds it took. */
#include <qeb_subparse.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    FILE *file = fopen(argv[1], "rb");
    if (file == NULL) {
        perror(argv[1]);
        return 1;
    }
    fseek(file, 0, SEEK_END);
    const long size = ftell(file);
    rewind(file);
    char *bytes = malloc(size > 0 ? (size_t)size : 1);
    if (bytes == NULL || fread(bytes, 1, (size_t)size, file) != (size_t)size) {
        fprintf(stderr, "%s: cannot read\n", argv[1]);
        return 1;
    }
    fclose(file);

    const double start = now();
    SubCreateAttr attr = {0};
    uint32_t handle = 0;
    if (SUB_Parse_Init() != 0 || SUB_Parse_Create(&attr, &handle) != 0) return 1;
    for (long at = 0; at < size; ++at) {
        if (SUB_Parse_SendData(handle, bytes + at, 1) != 0) return 1;
    }
    SubNode *nodes = NULL;
    SubKeyValue *pairs = NULL;
    uint32_t nodeCount = 0;
    uint32_t pairCount = 0;
    const int read = SUB_Parse_ReadSubNodes(handle, 0, &nodes, &nodeCount, &pairs, &pairCount);
    SUB_Parse_Destroy(handle);
    SUB_Parse_DeInit();
    const double seconds = now() - start;
    free(bytes);
    if (read != 0) return 1;
    fprintf(stderr, "%u cues\n", nodeCount);
    printf("%.3f\n", seconds);
    return 0;
}
