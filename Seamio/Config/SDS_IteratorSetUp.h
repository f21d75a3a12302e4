#pragma once
// The iterators installed into the pattern kinds' maker slots, once at the
// library's start; SDS_UninstallIterators empties the slots again.
void SDS_InstallIterators();
void SDS_UninstallIterators();
