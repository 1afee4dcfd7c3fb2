/*
 * Gives the tool the program font exactly as ProgramFont chooses it.
 */
#include "GuiFont.h"

#include "platform/Font.h"

QFont ToolProgramFont()
{
    return ProgramFont();
}
