#pragma once

// The achievements that a stage map invites the pupil to share.
namespace qm {

// Each opens the share prompt.
void offerCategoryShare(int categoryId);
void offerCloverShare(int stageId);

// Toasts the outcome of these shares for as long as the owner lives.
void listenForShareResults(const void* owner);

}  // namespace qm
