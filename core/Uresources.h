#pragma once
// The compiled-in resources live in a static library; this registers them once before first use.
void EnsureResources();
