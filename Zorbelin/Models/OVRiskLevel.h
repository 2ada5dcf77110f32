#pragma once

// The risk grade of a cleaning target, its estimate, a temporary-junk pattern and a matched
// item. It lives with the engines' records, not the views, because the junk engine in
// zorbelin_core carries it.
enum class OVRiskLevel { safe, warning, danger, unknown };
