#pragma once

// The grade of a measured value: fine, worth a look, or bad.
enum class OV3ValueStatus { ok, warn, bad };
