/*
 * Holds the table of vorn-tac's commands and turns it into command lookup and help text. Each
 * entry gives a command's name, its usage line, a one-line summary, its full help, the exit status
 * it fails with, whether the painting helper runs it, and the function that carries it out. The
 * tool's entry point looks a typed name up with FindCommand and then runs the entry's function.
 * The same table, in its own order, feeds the general help, the short usage printed when no
 * command is given, and the help of one command. Adding a command therefore needs only a new entry
 * here, with a run function to go with it.
 */
#include "Tool.h"

#include "Commands.h"
#include "Streams.h"

#include <string>

// The order of the entries is the order in which ToolHelp and ShortUsage list the commands, and
// FindCommand stops at the first name that matches, so each name must appear once. Every Help text
// ends in a newline, since CommandHelp prints it as it stands. TroubleStatus is 2 for diff and
// check only: for them 1 is an answer ("the files differ", "a warning was found"), as their help
// texts say, so a failure needs another status. Paints is true for render, sheet, animate and
// matchup; in the tool their run functions hand the command line to the painting helper (matchup
// only when it is given -o). Names must stay shorter than 12 characters, because ToolHelp pads
// each name to that width.
const TCommand Commands[] = {
    {"new", "new [-f] [--formation NAME] FILE", "write a tactics file: the default line-up or a formation",
     "Writes FILE (6,080 bytes) holding the default line-up, the ten players in a\n"
     "row near the bottom of the pitch in every frame. FILE may be - (standard\n"
     "output).\n\n"
     "  -f, --force        replace an existing FILE (refused otherwise)\n"
     "  --formation NAME   write a complete tactic for the formation NAME instead:\n"
     "                     4-4-2, 4-3-3, 3-5-2, 5-3-2 or 4-2-3-1. The team shifts\n"
     "                     with the ball in every zone, its pairs are those that\n"
     "                     'vorn-tac pairs' finds in it, and the corners, goal\n"
     "                     kicks and kick-offs are set (everyone in the team's own\n"
     "                     half at kick-offs). '--formation list' lists them.\n",
     1, false, CmdNew},
    {"list", "list [--all] [--json] IMAGE", "list the tactics entries of a disk image",
     "Prints the tactics entries of the disk image IMAGE, one per line, upper-cased,\n"
     "in directory order, duplicates included. IMAGE may be - (standard input).\n\n"
     "  --all    print every directory entry instead: its position (from 1), its\n"
     "           name as stored, Start and Size, separated by tabs\n"
     "  --json   print the same as a JSON list of objects\n\n"
     "Names are printed as UTF-8 (the game writes ISO 8859-1); control characters\n"
     "and backslashes are shown as \\xNN, and can be typed back that way.\n",
     1, false, CmdList},
    {"extract", "extract [-f] IMAGE ENTRY FILE", "copy a tactics entry out of a disk image",
     "Writes the 6,080 bytes of the tactics entry ENTRY of the disk image IMAGE to\n"
     "FILE (- for standard output). ENTRY is typed as list prints it (UTF-8, \\xNN\n"
     "escapes) and matched after upper-casing its letters a to z; the first match\n"
     "is taken.\n\n"
     "  -f, --force   replace an existing FILE (refused otherwise)\n",
     1, false, CmdExtract},
    {"insert", "insert IMAGE ENTRY FILE NAME", "put a tactics file into a disk image",
     "Replaces the tactics entry ENTRY of the disk image IMAGE with the tactics file\n"
     "FILE (- for standard input) and renames it after the short name NAME (at\n"
     "most five characters, trimmed and lower-cased; letters, digits and Western\n"
     "European characters, read as UTF-8 whatever the locale), rewriting every\n"
     "reference to the old name inside the image. Nothing is asked; the image is\n"
     "replaced as a whole, so a failure leaves it as it was.\n",
     1, false, CmdInsert},
    {"put", "put IMAGE ENTRY FILE", "write a tactics file over an entry's data",
     "Writes the tactics file FILE (- for standard input) over the data of the\n"
     "tactics entry ENTRY of the disk image IMAGE, keeping the entry's name, the\n"
     "directory and every reference: only the entry's 6,080 bytes change. ENTRY is\n"
     "typed as list prints it and matched as extract matches it. The entry must\n"
     "hold 6,080 bytes inside the image and off the directory; its name may have\n"
     "any length, since nothing is renamed. The image is replaced as a whole, so a\n"
     "failure leaves it as it was.\n",
     1, false, CmdPut},
    {"render", "render FILE -o OUT.png [--state S] [--zone Z] [--frame F] [--scale K]",
     "paint one frame as the editor shows it",
     "Paints one frame of the tactics file FILE as the editor's pitch view shows it,\n"
     "with the zones, highlight and borders of the chosen state and zone, and writes\n"
     "it to OUT.png (254K x 366K pixels). The picture's format follows the name's\n"
     "extension (.png, .jpg, .bmp, ...); - writes PNG to standard output.\n\n"
     "  -o, --output OUT.png  the picture to write (replaced if it exists)\n"
     "  --state S   the game state: its position 0 to 17 in the editor's list, or its\n"
     "              name (\"Taking Corners\"); default 0, \"No Possession\"\n"
     "  --zone Z    the zone of that state, from 1; default 1 ('vorn-tac states'\n"
     "              shows where each zone lies)\n"
     "  --frame F   the frame 1 to 152; picks the state and zone that own it\n"
     "  --scale K   a whole zoom factor 1 to 16; default 1\n",
     1, true, CmdRender},
    {"sheet", "sheet FILE -o OUT.png", "paint all 152 frames on one picture",
     "Paints every frame of the tactics file FILE as the editor shows it, grouped by\n"
     "game state in the editor's order, each labelled with its state, zone and frame,\n"
     "and writes the picture to OUT.png (-o or --output; the format follows the\n"
     "name's extension; - writes PNG to standard output).\n",
     1, true, CmdSheet},
    {"animate", "animate FILE -o OUT.gif [--state S] [--path Z,Z,...] [--scale K] [--fps N] [--speed U] "
                "[--hold SECONDS] [--no-ball]",
     "paint a ball played through zones and the team following it, as a GIF",
     "Plays the tactics file FILE: a ball runs from zone centre to zone centre of a\n"
     "game state, and whenever the zone under the ball changes, the team glides from\n"
     "where it stands to that zone's frame (all players taking the same time, eased\n"
     "in and out). The ball waits on each centre until the team has arrived, and\n"
     "each zone is held. The animation is written to OUT.gif as a looping GIF; its\n"
     "first picture is what render paints for the first zone, with the ball on it.\n"
     "The same arguments always give the same bytes.\n\n"
     "  -o, --output OUT.gif  the GIF to write, replaced if it exists (as render\n"
     "                        and sheet replace their pictures); - for standard\n"
     "                        output (never a terminal)\n"
     "  --state S             the game state: 0 to 17 or its name; default 0\n"
     "  --path Z,Z,...        the zones of that state the ball runs through, in\n"
     "                        order; default every zone from 1 up\n"
     "  --scale K             a whole zoom factor 1 to 16; default 1\n"
     "  --fps N               pictures a second: 10, 20, 25 or 50; default 25\n"
     "  --speed U             pitch units a second of the players and the ball,\n"
     "                        10 to 10000; default 400\n"
     "  --hold SECONDS        how long each zone is held, 0 to 60, rounded up to\n"
     "                        whole pictures; default 0.5\n"
     "  --no-ball             leave the ball out: the first picture is then the\n"
     "                        same as render's, pixel for pixel\n\n"
     "A run of over a second shows its progress on standard error when that is a\n"
     "terminal.\n",
     1, true, CmdAnimate},
    {"export", "export FILE [-o OUT.json]", "write a tactics file as JSON",
     "Writes the tactics file FILE (- for standard input) as JSON to OUT.json\n"
     "(-o or --output; replaced if it exists), or to standard output.\n"
     "The JSON holds \"format\": \"vorn-tactics\", \"version\": 1 and \"frames\": 152\n"
     "objects {\"frame\", \"state\", \"zone\", \"players\": [{\"shirt\", \"x\", \"y\"}, ...]}.\n\n"
     "Positions are in pitch units, as the editor shows the pitch: x from 0 at the\n"
     "left touchline to 912 at the right one, y from 0 at the opponents' goal line\n"
     "(the goal the team attacks, at the top) to 1392 at the team's own goal line;\n"
     "the halfway line is y 696. A file may hold positions off the pitch: import\n"
     "writes them and warns.\n",
     1, false, CmdExport},
    {"import", "import [-f] IN.json FILE", "write a tactics file from JSON",
     "Reads JSON as written by export (\"-\" reads standard input) and writes the\n"
     "tactics file FILE (- for standard output). Every frame and every shirt must\n"
     "appear exactly once, no object may give a key twice, and every position must\n"
     "fit a signed 16-bit integer; otherwise nothing is written and the message says\n"
     "which frame and shirt is wrong. A position off the pitch (x outside 0 to 912,\n"
     "y outside 0 to 1392; see 'help export') is written as given, with a warning\n"
     "naming its frame, shirt and value on standard error.\n\n"
     "  -f, --force   replace an existing FILE (refused otherwise)\n",
     1, false, CmdImport},
    {"share", "share FILE [--page URL] | share --open LINK -o OUT.tac [-f]",
     "write a tactics file as a share link, or a share link as a file",
     "Prints a share link of the tactics file FILE (- for standard input): the\n"
     "fragment #tac=DATA&name=NAME, DATA being the file's 6,080 bytes compressed\n"
     "with raw DEFLATE and written in base64url, NAME the file's name\n"
     "percent-encoded as UTF-8. The browser edition opens such a link as a new\n"
     "document, and its Open Link... takes the fragment alone; the link never\n"
     "leaves the browser (a fragment is not sent to any server).\n\n"
     "  --page URL     print the whole link on the page at URL (its own fragment\n"
     "                 replaced), for instance file:///usr/share/vorn-tactics-\n"
     "                 editor/vorn-tactics.html; without it, the fragment alone\n"
     "  --open LINK    write the tactic of LINK (a whole link, its fragment, or\n"
     "                 the fragment without its #) to OUT.tac instead; a link\n"
     "                 that does not hold exactly 6,080 bytes writes nothing\n"
     "  -o, --output OUT.tac  with --open: the file to write (- for standard\n"
     "                 output)\n"
     "  -f, --force    with --open: replace an existing OUT.tac (refused\n"
     "                 otherwise)\n",
     1, false, CmdShare},
    {"diff", "diff [--quiet] A B", "show where two tactics files differ",
     "Prints one line for each frame and player whose position differs between the\n"
     "tactics files A and B (one of them may be -, standard input): frame, state,\n"
     "zone, shirt, old and new position.\n\n"
     "  -q, --quiet   print nothing; only the exit status tells\n\n"
     "Exit status: 0 when the files are equal, 1 when they differ, 2 on trouble.\n",
     2, false, CmdDiff},
    {"check", "check [--json] [--max-jump U] FILE", "check a disk image or a tactics file",
     "Checks FILE (- for standard input) without changing it: a disk image or a\n"
     "tactics file, told apart by size (a tactics file has 6,080 bytes).\n\n"
     "A disk image: its size and header, the directory, and for each tactics entry\n"
     "its size, whether its data lie inside the image, whether its name has nine\n"
     "characters (as every name the insertion writes), and how many references in\n"
     "the image name it. An entry named like an earlier one cannot be reached: every\n"
     "operation by name takes the first. Exit status: 0 when every tactics entry can\n"
     "be extracted and replaced, 1 otherwise.\n\n"
     "A tactics file: one finding a line, naming its frame, state, zone and shirt.\n"
     "Warnings: a position off the pitch (X 0 to 912, Y 0 to 1392); a player in the\n"
     "opponents' half at a kick-off; two players closer than 24 units in one frame;\n"
     "a player's jump between neighbouring zones of one state longer than U units,\n"
     "largest first. Notes: frames still holding the default line-up; partners of\n"
     "one line on each other's side in a frame (the left back right of the right\n"
     "back, by the roles of 'vorn-tac roles'); last, the asymmetry: the mean\n"
     "distance of a position from its counterpart in the file's mirror image with\n"
     "the pairs it suggests (see pairs; 0 for a symmetric tactic). Exit status: 0\n"
     "with notes only, 1 with any warning.\n\n"
     "  --json        print the same as one JSON object\n"
     "  --max-jump U  the longest move between neighbouring zones that is no\n"
     "                warning, in pitch units; default 500 (neighbouring zone\n"
     "                centres lie 322 to 366 apart)\n\n"
     "Exit status 2 when FILE cannot be read, or is neither a tactics file nor an\n"
     "image of VORN! disk 1.\n",
     2, false, CmdCheck},
    {"mirror", "mirror [-f] FILE [-o OUT] [--state S] [--pairs P]", "mirror tactics left to right",
     "Mirrors the tactics file FILE left to right, as seen from the other touchline:\n"
     "every X becomes 912 - X, each zone takes the mirror image of the zone in the\n"
     "mirrored column (1 and 9, 4 and 12; corners swap halves), and each shirt takes\n"
     "the mirror image of his partner's position: the left back's goes to the right\n"
     "back. \"Player N has Possession\" and the state of N's partner exchange their\n"
     "frames. The pairs are those 'vorn-tac pairs FILE' prints, unless --pairs says\n"
     "otherwise; a tactic built symmetric is its own mirror, and mirroring twice\n"
     "gives the file back. Without -o, FILE itself is rewritten (- reads standard\n"
     "input and writes standard output). A position whose mirror image does not fit\n"
     "a 16-bit word is refused, naming it, and nothing is written.\n\n"
     "  -o, --output OUT  write the result to OUT instead (- for standard output)\n"
     "  --state S         mirror one game state only (0 to 17, or its name); the\n"
     "                    mirror image of \"Player N has Possession\" is written into\n"
     "                    the state of N's partner\n"
     "  --pairs P         the pairs: A:B items of shirts separated by commas\n"
     "                    (\"2:3,4:5\"; a shirt not named is his own partner), or\n"
     "                    none: every shirt keeps his own mirror image\n"
     "  -f, --force       replace an existing OUT (refused otherwise)\n",
     1, false, CmdMirror},
    {"pairs", "pairs [--json] FILE", "show the pairs of shirts a tactics file suggests",
     "Prints the pairs of shirts of the tactics file FILE (- for standard input):\n"
     "each shirt's partner on the other flank, or himself down the middle, as\n"
     "mirror uses them. They are found from \"No Possession\": the pairing that\n"
     "brings the mirror image of each shirt's mean position there closest to his\n"
     "partner's; of equal ones, the one with fewer shirts alone, then the one with\n"
     "the lower shirts. Printed as A:B items, lower shirt first (\"2:3 4:5 6:6 ...\"),\n"
     "which --pairs reads back.\n\n"
     "  --json   print them as one JSON object: {\"file\", \"pairs\": [[A, B], ...]}\n",
     1, false, CmdPairs},
    {"fill", "fill [-f] FILE --state S --anchors Z,Z,... [-o OUT]", "compute a state's zones from anchor zones",
     "Computes every zone of the game state S that is not an anchor from the anchor\n"
     "zones, for all ten players, by linear interpolation over the zones' centres\n"
     "on the pitch: inside a triangle of anchors from its three corners, beyond the\n"
     "anchors carrying on from the nearest edge, along the line through two anchors\n"
     "(or through anchors on one line), a copy of one. Results are clamped to the\n"
     "pitch; the anchors and every other state keep their bytes. Without -o, FILE\n"
     "itself is rewritten (- reads standard input and writes standard output).\n\n"
     "  --state S         the game state (0 to 17, or its name)\n"
     "  --anchors Z,...   its anchor zones ('vorn-tac states' shows where they lie);\n"
     "                    the corners 1,4,9,12 suffice for a team that shifts with\n"
     "                    the ball in straight lines\n"
     "  -o, --output OUT  write the result to OUT instead (- for standard output)\n"
     "  -f, --force       replace an existing OUT (refused otherwise)\n",
     1, false, CmdFill},
    {"copy-state", "copy-state [-f] FILE FROM TO[,TO...] [-o OUT]", "copy one state's frames to other states",
     "Copies the frames of the game state FROM over those of each state in TO, zone\n"
     "by zone: for instance \"No Possession\" to the ten possession states, to adjust\n"
     "from there (copy-state FILE 0 2-11). States are given by their position 0 to\n"
     "17 or their name; TO lists them separated by commas, and A-B stands for the\n"
     "positions A to B. Every state in TO must have the zones of FROM. Without -o,\n"
     "FILE itself is rewritten (- reads standard input and writes standard output).\n\n"
     "  -o, --output OUT  write the result to OUT instead (- for standard output)\n"
     "  -f, --force       replace an existing OUT (refused otherwise)\n",
     1, false, CmdCopyState},
    {"stats", "stats FILE [--state S] [--json | --csv]", "show what a tactic does: its shape figures",
     "Prints the shape of the tactics file FILE (- for standard input) frame by\n"
     "frame, over the ten outfield players, in pitch units (see 'help export'):\n"
     "width and length (the spread across and up the pitch), the area of their\n"
     "convex hull (0 when they stand on a line), the centroid (their mean\n"
     "position), the stretch (the mean distance from it), the defence line (1392\n"
     "minus the defence's mean y), the gaps between the lines' mean y (defence to\n"
     "midfield, midfield to attack) and the biggest hole: the largest circle holding\n"
     "no player whose centre lies goal-side of the ball (y from the centre of the\n"
     "ball's zone to 1392) and between the penalty area's sides. The lines are\n"
     "those 'vorn-tac roles' prints. Per state of twelve zones: the shift, the\n"
     "slopes of the centroid's x and y against the ball's over the zones (0: the\n"
     "team ignores the ball, 1: it moves as far), and each zone's smoothness, the\n"
     "largest distance between its positions and what fill gives for it from the\n"
     "other eleven zones, so that a zone that bends away from its neighbours\n"
     "stands out. Figures have one decimal, areas none, slopes three.\n\n"
     "  --state S   one game state only (0 to 17, or its name)\n"
     "  --json      print one JSON object: \"format\": \"vorn-tactics-stats\",\n"
     "              \"version\": 1, \"frames\" (frame, state, zone, width, length,\n"
     "              hull_area, centroid, stretch, defence_line, line_gaps,\n"
     "              biggest_hole {x, y, r}) and \"states\" (state, zones, shift,\n"
     "              smoothness; null for states of one or two zones)\n"
     "  --csv       print one row per frame, with a header row\n",
     1, false, CmdStats},
    {"roles", "roles [--json] FILE", "show each shirt's line and role",
     "Prints the line (defence, midfield, attack) and the role of each shirt of\n"
     "the tactics file FILE (- for standard input), each line left to right. They\n"
     "are read from the shirts' mean positions in \"No Possession\": the defence\n"
     "is the deepest three, four or five players, whichever leaves the widest gap\n"
     "up to the next one; the attack the highest one, two or three, whichever\n"
     "leaves the widest gap down to the next; the midfield the rest, in two lines\n"
     "(holding DM, attacking AM) when a gap in it is deeper than 150 units. The\n"
     "roles follow the line's size, left to right: defence LCB CB RCB, LB LCB RCB\n"
     "RB or LWB LCB CB RCB RWB; midfield LCM RCM, LCM CM RCM, LM LCM RCM RM or LWB\n"
     "LCM CM RCM RWB; attack ST, LS RS or LW ST RW ('man vorn-tac' has the rule).\n\n"
     "  --json   print them as one JSON object: {\"roles\": [{\"shirt\", \"role\",\n"
     "           \"line\"}, ...]}, in shirt order\n",
     1, false, CmdRoles},
    {"blend", "blend [-f] A B -t T [-o OUT]", "blend two tactics files",
     "Blends the tactics files A and B shirt by shirt and frame by frame: each\n"
     "value becomes A + T (B - A), rounded to the nearest whole unit (halves away\n"
     "from zero), so that T 0 gives A and T 1 gives B. Without -o, A itself is\n"
     "rewritten (- reads standard input and writes standard output).\n\n"
     "  -t, --factor T    how far towards B, a number from 0 to 1 (0.25)\n"
     "  -o, --output OUT  write the result to OUT instead (- for standard output)\n"
     "  -f, --force       replace an existing OUT (refused otherwise)\n",
     1, false, CmdBlend},
    {"matchup", "matchup OURS THEIRS --state S --zone Z [--their-ball N] [--json] [-o OUT.png] [--scale K]",
     "set a tactic against another team's and share the pitch out",
     "Sets the tactics file OURS against THEIRS (one of them may be -): their team\n"
     "turned half round (x becomes 912 - x, y 1392 - y) in the frame that meets\n"
     "our state S and zone Z, and tells how much of the pitch, and of each half\n"
     "(ours: y from 696 to 1392), lies nearer to our ten players than to theirs\n"
     "(their Voronoi cells; a place as near to both counts half to each).\n"
     "\"No Possession\" meets \"No Possession\"; our \"Player N has Possession\"\n"
     "meets their \"Opposition has Possession\" and our \"Opposition has\n"
     "Possession\" their \"Player M has Possession\"; a set piece we take meets\n"
     "theirs defended (corners, goal kicks, kick-offs) and the other way round.\n"
     "Their zone is the one that holds our zone's centre turned half round.\n\n"
     "  --state S         our game state (0 to 17, or its name)\n"
     "  --zone Z          our zone of that state, from 1\n"
     "  --their-ball N    with \"Opposition has Possession\": their shirt M on the\n"
     "                    ball; by default theirs nearest the ball in their \"No\n"
     "                    Possession\" frame of that zone\n"
     "  --json            print {\"ours\", \"theirs\", \"our_half\": {\"ours\",\n"
     "                    \"theirs\"}, \"their_half\": {...}}: fractions from 0 to 1,\n"
     "                    with the frames that met\n"
     "  -o, --output OUT.png  also paint the match-up as render paints our frame:\n"
     "                    the cells tinted, their team in blue with their numbers\n"
     "                    (replaced if it exists; - writes PNG to standard output)\n"
     "  --scale K         a whole zoom factor 1 to 16 for the picture; default 1\n",
     1, true, CmdMatchup},
    {"states", "states", "show the game states, their zones and frames",
     "Prints the 18 game states in the editor's order with their zones and frame\n"
     "numbers, and a picture of where the twelve zones lie on the pitch and which\n"
     "way the team plays.\n",
     1, false, CmdStates},
};
// The header declares Commands without a bound, so other files see an incomplete array and cannot
// apply sizeof to it. This count is worked out here, where the initializer fixes the size at
// compile time, and it follows any entry that is added or removed. With the 22 entries above it is
// 22.
const size_t CommandCount = sizeof Commands / sizeof Commands[0];

// Returns a pointer into the static table, so it stays valid for the whole run and must not be
// freed. The match is exact and case-sensitive: "List" and "lis" both give nullptr. "help",
// "--help" and "--version" are not entries; the tool deals with them before it calls this
// function.
const TCommand* FindCommand(const std::string& Name)
{
    // The range-for works here because Commands is a complete array in this file. The comparison
    // is std::string against const char*, which compares the characters, not the pointers.
    for (const TCommand& C : Commands)
        if (Name == C.Name)
            return &C;
    // No entry has an empty name, so an empty argument also ends here. The tool's Run turns
    // nullptr into "unknown command" and may add the nearest name as a suggestion.
    return nullptr;
}

// Builds the text printed for --help, -h or a bare "help": the two usage forms, a line on what the
// tool works on, then one line for each command with its summary, and a closing pointer to the
// per-command help. The result ends in a newline and goes to standard output with exit status 0.
std::string ToolHelp()
{
    // The second usage line is indented by seven spaces, the length of "usage: ", so that "Program
    // help ..." lines up under "Program COMMAND" on the line above.
    std::string S = std::string("usage: ") + Program + " COMMAND [ARGUMENTS]\n       " + Program +
                    " help [COMMAND] | --help | --version\n\nWorks on VORN! tactics files (.tac) and on disk "
                    "images of the game's first\ndisk (.adf). A file argument may be - for standard input "
                    "or output.\n\nCommands:\n";
    // The commands are listed in table order, not alphabetically, so moving an entry also moves it
    // in this listing.
    for (const TCommand& C : Commands) {
        // A copy is taken because resize changes the string, and C.Name is a const char*.
        std::string Name = C.Name;
        // Pads the name with spaces to 12 characters so that every summary starts in the same
        // column: "list" gets eight spaces, "copy-state" (10 characters, the longest) gets two. A
        // name of 12 characters or more would lose its gap, or be cut off, since resize also
        // shortens.
        Name.resize(12, ' ');
        // Two leading spaces plus the 12-character padded name put each summary at column 15 (14
        // characters before it). Summaries are single lines with no newline of their own, so this
        // line adds one.
        S += "  " + Name + C.Summary + "\n";
    }
    // Both ways of asking for one command's help are named here. "help COMMAND" is handled by the
    // tool's Run through CommandHelp.
    S += std::string("\nRun '") + Program + " help COMMAND' or '" + Program +
         " COMMAND --help' for a command's arguments.\n";
    // The text is put together each time the function is called; nothing is cached. It is cheap,
    // because the table is small and help is asked for once per run.
    return S;
}

// Builds the brief reminder the tool writes to standard error, with exit status 2, when it is
// started with no arguments at all. Instead of the summaries, it gives only the names on one line,
// after "commands:".
std::string ShortUsage()
{
    // No newline follows "commands:", so the names that follow stay on the same line.
    std::string S = std::string("usage: ") + Program + " COMMAND [ARGUMENTS]\ncommands:";
    // Each name gets a leading space, which also separates the first name from the colon. For the
    // first two entries this gives "commands: new list ...".
    for (const TCommand& C : Commands)
        S += std::string(" ") + C.Name;
    // The final newline ends the line of names before the pointer to --help. The string itself has
    // to end in a newline because the caller prints it with "%s" and adds none.
    return S + "\nRun '" + Program + " --help' for more.\n";
}

// Builds the text for "help COMMAND". The entry's Usage holds only what comes after the program
// name, so the prefix is added here, for example "usage: " + Program + " new [-f] [--formation
// NAME] FILE". A blank line and the entry's Help then follow.
std::string CommandHelp(const TCommand& C)
{
    // Help already ends in a newline, so nothing is added after it. Usage has none, so the "\n\n"
    // both ends the usage line and leaves the blank line before the help.
    return std::string("usage: ") + Program + " " + C.Usage + "\n\n" + C.Help;
}
