/*
 * Names the three groups into which a cleaning target's estimate can fall.
 */
#pragma once

enum class SafeTrashCategory { system, developer, diagnostics };
