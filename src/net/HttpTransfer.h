#pragma once

namespace qm {

class VDataRequestTask;

// Performs the task's transfer and fills in its results. It blocks, so it is for worker threads.
void performTransfer(VDataRequestTask& task);

}  // namespace qm
