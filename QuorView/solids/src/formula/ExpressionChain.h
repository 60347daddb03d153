#pragma once
// What the formula sources share about chains of left-grouping operators (a-b-c is
// (a-b)-c): such a chain can be as long as its text, so it is walked in a loop.
#include <cstddef>
#include <vector>

#include "QuorView/CExpression.h"

inline bool IsChainKind(unsigned k) {
  return k == CExpression::kAdd || k == CExpression::kSub || k == CExpression::kMul ||
         k == CExpression::kDiv || k == CExpression::kMod;
}

// The nodes of a left-grouping chain from its head down; the first operand of the last
// one is the chain's first operand. Most chains are short: no heap for those.
struct CExpression::Spine {
  explicit Spine(CExpression* head) {
    for (CExpression* p = head; IsChainKind(p->m_kind) && p->m_args.size() == 2; p = p->m_args[0].get())
      Push(p);
  }
  std::size_t size() const { return count; }
  CExpression* operator[](std::size_t i) const { return i < kInline ? inline_[i] : more[i - kInline]; }
  CExpression& First() const { return *(*this)[count - 1]->m_args[0]; }

 private:
  void Push(CExpression* p) {
    if (count < kInline)
      inline_[count] = p;
    else
      more.push_back(p);
    ++count;
  }
  static constexpr std::size_t kInline = 16;
  CExpression* inline_[kInline];
  std::vector<CExpression*> more;
  std::size_t count = 0;
};
