/* Writes N bytes into an 8-byte buffer on its stack (N from the command line, so
 * the compiler cannot see it): with N past the buffer, the stack protector must
 * end the process with STATUS_STACK_BUFFER_OVERRUN before the function returns.
 *
 *   stack_smash N */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int fill(size_t count) {
    char buffer[8];
    memset(buffer, 'x', count);
    return buffer[0] + (int)puts("returned");
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: stack_smash N\n");
        return 2;
    }
    fflush(stdout);
    return fill(strtoul(argv[1], NULL, 10)) > 0 ? 0 : 1;
}
