#pragma once
// The interface render states: depth test off, source-alpha blending on, fog off, point sampling without
// mip maps on sampler 0. Save reads the eight values, keeps them in one process-wide set and sets only
// those that differ; Restore writes back those that differ. The two calls pair and never nest.
void SaveUIRenderStates();
void RestoreUIRenderStates();
