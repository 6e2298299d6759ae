/* Preloaded into the program by the data file tests: another program's
 * rename lands on the data file at the one moment that can't be hit from
 * outside, between the program's last look at the file and the step that
 * puts its own in place. While $BRAMLO_TEST_ARRIVING names a file, the next
 * swap of names onto a "Bramlo.json" first renames that file there. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int renameat2(int oldDirectory, const char* oldPath, int newDirectory, const char* newPath, unsigned int flags) {
    typedef int (*Rename)(int, const char*, int, const char*, unsigned int);
    static Rename real = NULL;
    if (real == NULL) real = (Rename)dlsym(RTLD_NEXT, "renameat2");
    const char* arriving = getenv("BRAMLO_TEST_ARRIVING");
    const char* name = newPath != NULL ? strrchr(newPath, '/') : NULL;
    if (arriving != NULL && (flags & RENAME_EXCHANGE) != 0 && name != NULL && strcmp(name, "/Bramlo.json") == 0 &&
        access(arriving, F_OK) == 0) {
        rename(arriving, newPath);
    }
    return real(oldDirectory, oldPath, newDirectory, newPath, flags);
}
