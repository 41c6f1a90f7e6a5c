/*
 * Set calls Transaction() first, then records the mark in holds_.
 */
#include "store/TransactionMark.h"

namespace store {

void TransactionMark::Set() {
  Transaction();
  holds_ = true;
}

}  // namespace store
