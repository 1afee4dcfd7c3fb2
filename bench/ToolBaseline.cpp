// The baselines of the command-line tool's benchmarks, each a whole process:
//   copy SOURCE TARGET   a durable copy (read, write a temporary file, fsync,
//                        rename, sync the folder)
//   head FILE            read the file's first two kilobytes
#include "BenchSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "copy") == 0) {
        DurableCopy(argv[2], argv[3], /*SyncFolder=*/true);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "head") == 0) {
        char Buffer[2048];
        const int Fd = open(argv[2], O_RDONLY);
        const bool Ok = Fd >= 0 && read(Fd, Buffer, sizeof Buffer) == static_cast<ssize_t>(sizeof Buffer);
        if (Fd >= 0)
            close(Fd);
        return Ok ? 0 : 1;
    }
    return 2;
}
