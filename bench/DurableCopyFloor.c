/* The least a process that changes an image durably must do, as a floor for
 * the command-line tool's writes: read SOURCE, make a temporary file beside
 * TARGET (mkstemp), write it, sync it, rename it over TARGET and sync the
 * folder. C, without the C++ run-time, so that its start-up is the least a
 * process has. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int WriteAll(int Fd, const char* P, size_t N)
{
    while (N > 0) {
        ssize_t W = write(Fd, P, N);
        if (W <= 0)
            return -1;
        P += W;
        N -= (size_t)W;
    }
    return 0;
}

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const int In = open(argv[1], O_RDONLY | O_CLOEXEC);
    struct stat St;
    if (In < 0 || fstat(In, &St) != 0)
        return 1;
    char* Data = malloc((size_t)St.st_size + 1);
    size_t Done = 0;
    while (Data && Done < (size_t)St.st_size) {
        ssize_t R = read(In, Data + Done, (size_t)St.st_size - Done);
        if (R <= 0)
            return 1;
        Done += (size_t)R;
    }
    close(In);
    char Dir[4096];
    char Temp[4096 + 16];
    snprintf(Dir, sizeof Dir, "%s", argv[2]);
    char* Slash = strrchr(Dir, '/');
    if (Slash)
        *Slash = 0;
    else
        strcpy(Dir, ".");
    snprintf(Temp, sizeof Temp, "%s/.copyXXXXXX", Dir);
    const int Out = mkstemp(Temp);
    if (Out < 0 || WriteAll(Out, Data, Done) != 0 || fsync(Out) != 0 || close(Out) != 0 ||
        rename(Temp, argv[2]) != 0)
        return 1;
    const int D = open(Dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (D < 0 || fsync(D) != 0)
        return 1;
    close(D);
    free(Data);
    return 0;
}
