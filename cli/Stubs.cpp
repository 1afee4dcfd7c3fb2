/*
 * Defines the list, extract, insert, render, sheet and check command entry points; each one throws
 * an Exception with the message "not yet" and returns no result.
 */
#include "Commands.h"
#include "platform/Errors.h"
int CmdList(const TArgs&) { throw Exception("not yet"); }
int CmdExtract(const TArgs&) { throw Exception("not yet"); }
int CmdInsert(const TArgs&) { throw Exception("not yet"); }
int CmdRender(const TArgs&) { throw Exception("not yet"); }
int CmdSheet(const TArgs&) { throw Exception("not yet"); }
int CmdCheck(const TArgs&) { throw Exception("not yet"); }
