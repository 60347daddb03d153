// Symbolic first derivatives and the simplification that tidies their results.
#include <cmath>

#include "ExpressionChain.h"
#include "QuorView/CExpression.h"
#include "QuorView/CVariableLib.h"

using Node = std::unique_ptr<CExpression>;

struct CExpression::Build {
  static Node Const(double v) {
    Node n = std::make_unique<CExpression>();
    n->SetConstant(v);
    return n;
  }
  static Node Int(int v) {
    Node n = std::make_unique<CExpression>();
    n->SetConstant(v);
    return n;
  }
  static Node Copy(const CExpression& src) {
    Node n = std::make_unique<CExpression>();
    n->CopyFrom(&src);
    return n;
  }
  static Node Op(unsigned kind, std::vector<Node> args) {
    Node n = std::make_unique<CExpression>();
    n->m_kind = kind;
    for (Node& a : args) n->m_args.push_back(std::move(a));
    return n;
  }
  static Node Bin(unsigned kind, Node a, Node b) {
    std::vector<Node> v;
    v.push_back(std::move(a));
    v.push_back(std::move(b));
    return Op(kind, std::move(v));
  }
  static Node Fn(unsigned kind, Node a) {
    std::vector<Node> v;
    v.push_back(std::move(a));
    return Op(kind, std::move(v));
  }
  static Node Square(const CExpression& u) { return Bin(kPow, Copy(u), Int(2)); }
  static Node Outer(const CExpression& node);
  // depth counts the nesting walked so far; a chain of "+" and "-" is one level.
  static Node Deriv(const CExpression& node, int depth);
};

// The outer derivative of the chain rule, at the node's own argument.
Node CExpression::Build::Outer(const CExpression& node) {
  const unsigned k = node.m_kind;
  if (k == kPow || k == kFuncPow) {
    const CExpression& a = *node.m_args[0];
    const CExpression& b = *node.m_args[1];
    if (a.IsConstant()) return Bin(kMul, Copy(node), Fn(kFuncLn, Copy(a)));
    // n * a^(n-1), the power a copy of the node with its exponent lowered.
    Node power = Copy(node);
    power->m_args[1] = Const(b.GetConstant() - 1.0);
    return Bin(kMul, Copy(b), std::move(power));
  }
  const CExpression& u = *node.m_args[0];
  switch (k) {
    case kFuncExp: return Fn(kFuncExp, Copy(u));
    case kFuncLog: return Bin(kDiv, Const(0.43429448190325176), Copy(u));
    case kFuncLn: return Bin(kDiv, Const(1.0), Copy(u));
    case kFuncSin: return Fn(kFuncCos, Copy(u));
    case kFuncCos: return Fn(kNegate, Fn(kFuncSin, Copy(u)));
    case kFuncTan: return Bin(kDiv, Const(1.0), Bin(kPow, Fn(kFuncCos, Copy(u)), Int(2)));
    case kFuncAsin:
      return Bin(kDiv, Const(1.0), Fn(kFuncSqrt, Bin(kSub, Const(1.0), Square(u))));
    case kFuncAcos:
      return Fn(kNegate, Bin(kDiv, Const(1.0), Fn(kFuncSqrt, Bin(kSub, Const(1.0), Square(u)))));
    case kFuncAtan: return Bin(kDiv, Const(1.0), Bin(kAdd, Const(1.0), Square(u)));
    case kFuncSinh: return Fn(kFuncCosh, Copy(u));
    case kFuncCosh: return Fn(kFuncSinh, Copy(u));
    case kFuncTanh: return Bin(kDiv, Const(1.0), Bin(kPow, Fn(kFuncCosh, Copy(u)), Int(2)));
    case kFuncAsinh:
      return Bin(kDiv, Const(1.0), Fn(kFuncSqrt, Bin(kAdd, Const(1.0), Square(u))));
    case kFuncAcosh:
      return Bin(kDiv, Const(1.0), Fn(kFuncSqrt, Bin(kSub, Square(u), Const(1.0))));
    case kFuncAtanh: return Bin(kDiv, Const(1.0), Bin(kSub, Const(1.0), Square(u)));
    case kFuncSqrt: return Bin(kMul, Const(0.5), Bin(kPow, Copy(u), Const(-0.5)));
    default: return nullptr;
  }
}

Node CExpression::Build::Deriv(const CExpression& node, int depth) {
  // Past the nesting a parse admits, refuse rather than exhaust the stack.
  if (depth > kMaxDepth) return nullptr;
  const unsigned k = node.m_kind;
  const std::size_t n = node.m_args.size();
  auto arg = [&](std::size_t i) -> const CExpression& { return *node.m_args[i]; };
  auto D = [depth](const CExpression& e) { return Deriv(e, depth + 1); };
  switch (k) {
    case kPassThrough: return n ? D(arg(0)) : nullptr;
    case kInteger:
    case kDouble: return Const(0.0);
    case kVariable: return Const(1.0);
    case kNegate: {
      Node du = n ? D(arg(0)) : nullptr;
      return du ? Fn(kNegate, std::move(du)) : nullptr;
    }
    case kAdd:
    case kSub: {
      // A sum may be as long as its text: its derivative is built along it in a loop.
      std::vector<const CExpression*> chain;
      for (const CExpression* p = &node; (p->m_kind == kAdd || p->m_kind == kSub) && p->m_args.size() == 2;
           p = p->m_args[0].get())
        chain.push_back(p);
      Node acc = D(*chain.back()->m_args[0]);
      if (!acc) return nullptr;
      for (std::size_t i = chain.size(); i-- > 0;) {
        Node db = D(*chain[i]->m_args[1]);
        if (!db) return nullptr;
        acc = Bin(chain[i]->m_kind, std::move(acc), std::move(db));
      }
      return acc;
    }
    case kMul: {
      Node da = D(arg(0)), db = D(arg(1));
      if (!da || !db) return nullptr;
      return Bin(kAdd, Bin(kMul, Copy(arg(0)), std::move(db)), Bin(kMul, Copy(arg(1)), std::move(da)));
    }
    case kDiv: {
      Node da = D(arg(0)), db = D(arg(1));
      if (!da || !db) return nullptr;
      return Bin(kDiv,
                 Bin(kSub, Bin(kMul, std::move(da), Copy(arg(1))), Bin(kMul, Copy(arg(0)), std::move(db))),
                 Bin(kPow, Copy(arg(1)), Int(2)));
    }
    case kPow:
    case kFuncPow: {
      if (n < 2) return nullptr;
      const CExpression& a = arg(0);
      const CExpression& b = arg(1);
      Node da = D(a), db = D(b);
      if (!da || !db) return nullptr;
      if (!a.IsConstant() && !b.IsConstant()) {
        return Bin(kMul,
                   Bin(kAdd, Bin(kMul, Bin(kDiv, std::move(da), Copy(a)), Copy(b)),
                       Bin(kMul, Fn(kFuncLn, Copy(a)), std::move(db))),
                   Bin(kPow, Copy(a), Copy(b)));
      }
      return Bin(kMul, Outer(node), a.IsConstant() ? std::move(db) : std::move(da));
    }
    case kFuncAtan2: {
      Node f = Fn(kFuncAtan, Bin(kDiv, Copy(arg(0)), Copy(arg(1))));
      return D(*f);
    }
    case kFuncHypot: {
      Node f = Fn(kFuncSqrt, Bin(kAdd, Bin(kMul, Copy(arg(0)), Copy(arg(0))),
                                 Bin(kMul, Copy(arg(1)), Copy(arg(1)))));
      return D(*f);
    }
    // Step functions are flat wherever they have a slope; "%" is one too, its operands
    // being cut to whole numbers first.
    case kMod:
    case kFuncInt:
    case kFuncFloor:
    case kFuncCeil: return Const(0.0);
    case kFuncAbs:
    case kFuncFabs: {
      // sign(u) * u', the sign written u / |u|.
      Node du = D(arg(0));
      if (!du) return nullptr;
      return Bin(kMul, Bin(kDiv, Copy(arg(0)), Fn(kFuncFabs, Copy(arg(0)))), std::move(du));
    }
    case kFuncFmod: {
      // fmod(a, b) = a - b*trunc(a/b), the quotient flat between its jumps:
      // a' - trunc(a/b)*b'.
      Node da = D(arg(0)), db = D(arg(1));
      if (!da || !db) return nullptr;
      Node quotient = Fn(kFuncInt, Bin(kDiv, Copy(arg(0)), Copy(arg(1))));
      return Bin(kSub, std::move(da), Bin(kMul, std::move(quotient), std::move(db)));
    }
    case kFuncMax:
    case kFuncMin:
    case kFuncDmax:
    case kFuncDmin: {
      // The slope of the branch that is active: dmax(a1..an, a1'..an').
      const bool plain = k == kFuncMax || k == kFuncMin;
      const std::size_t branches = plain ? n : n / 2;
      std::vector<Node> args;
      for (std::size_t i = 0; i < branches; ++i) args.push_back(Copy(arg(i)));
      for (std::size_t i = 0; i < branches; ++i) {
        Node d = D(arg(plain ? i : branches + i));
        if (!d) return nullptr;
        args.push_back(std::move(d));
      }
      const bool isMax = k == kFuncMax || k == kFuncDmax;
      return Op(isMax ? kFuncDmax : kFuncDmin, std::move(args));
    }
    case kFuncAver:
    case kFuncSum: {
      std::vector<Node> args;
      for (std::size_t i = 0; i < n; ++i) {
        Node d = D(arg(i));
        if (!d) return nullptr;
        args.push_back(std::move(d));
      }
      return Op(k, std::move(args));
    }
    default: break;
  }
  if ((k >= kFuncExp && k <= kFuncAtan) || (k >= kFuncSinh && k <= kFuncSqrt)) {
    if (n < 1) return nullptr;
    Node du = D(arg(0));
    if (!du) return nullptr;
    du->Minimize();
    if (du->IsZero()) return Const(0.0);
    Node outer = Outer(node);
    if (!outer) return nullptr;
    if (du->IsUnit()) return outer;
    return Bin(kMul, std::move(outer), std::move(du));
  }
  return nullptr;
}

int CExpression::GetCommonDeriv(unsigned kind, CExpression* target) const {
  if (!target) return 0;
  target->Empty();
  if (kind != m_kind || m_args.empty()) return 0;
  Node outer = Build::Outer(*this);
  if (!outer) return 0;
  target->TakeFrom(*outer);
  return 1;
}

int CExpression::GetFirstDerivative(CExpression* target) const {
  if (!target) return 0;
  Node d = Build::Deriv(*this, 0);
  target->Empty();
  if (!d) return 0;
  d->Minimize();
  target->TakeFrom(*d);
  return 1;
}

int CExpression::ExpandDerivative(const std::string& text, const CVariableLib* lib) {
  Empty();
  CExpression operand;
  if (!operand.ParseFormula(text, 1, lib)) {
    m_parsed = text;
    m_errCode = operand.m_errCode;
    m_errPos = operand.m_errPos;
    m_errLen = operand.m_errLen;
    return 0;
  }
  return operand.GetFirstDerivative(this);
}

void CExpression::Minimize() {
  if (m_args.empty()) return;
  if (HeadsChain()) {
    // Bottom-up along the chain: each node sees its operands already simplified.
    const Spine spine(this);
    spine.First().Minimize();
    for (std::size_t i = spine.size(); i-- > 0;) {
      spine[i]->m_args[1]->Minimize();
      spine[i]->MinimizeNode();
    }
    return;
  }
  for (auto& arg : m_args) arg->Minimize();
  MinimizeNode();
}

void CExpression::MinimizeNode() {
  if (m_args.empty()) return;
  bool allConstant = true;
  for (const auto& arg : m_args) allConstant = allConstant && arg->IsConstant();
  if (allConstant) {
    double v = 0.0;
    if (EvaluateQuietly(v)) {
      const unsigned kind = m_kind;
      const std::string text = m_text;
      if (kind == kFuncInt && v >= -2147483648.0 && v <= 2147483647.0)
        SetConstant(static_cast<int>(v));
      else
        SetConstant(v);
      m_text = text;
      return;
    }
  }
  auto become = [this](Node n) { TakeFrom(*n); };
  auto collapse = [this](std::size_t i) {
    Node keep = std::move(m_args[i]);
    TakeFrom(*keep);
  };
  const std::size_t n = m_args.size();
  switch (m_kind) {
    case kDiv:
    case kMod:
      if (n == 2 && m_args[0]->IsZero()) become(Build::Const(0.0));
      break;
    case kMul:
      if (n == 2 && (m_args[0]->IsZero() || m_args[1]->IsZero())) become(Build::Const(0.0));
      break;
    case kAdd:
    case kSub:
      if (n == 2 && m_args[1]->IsZero()) {
        collapse(0);
      } else if (n == 2 && m_args[0]->IsZero()) {
        if (m_kind == kSub) {
          Node right = std::move(m_args[1]);
          become(Build::Fn(kNegate, std::move(right)));
        } else {
          collapse(1);
        }
      }
      break;
    case kPow:
    case kFuncPow:
      if (n == 2 && (m_args[1]->IsZero() || m_args[0]->IsUnit())) become(Build::Const(1.0));
      break;
    case kNegate:
      if (n == 1 && m_args[0]->m_kind == kNegate && m_args[0]->m_args.size() == 1) {
        Node inner = std::move(m_args[0]->m_args[0]);
        TakeFrom(*inner);
      }
      break;
    case kFuncDmax:
    case kFuncDmin: {
      // Every branch with the same constant slope: the slope itself.
      const std::size_t half = n / 2;
      bool same = half > 0;
      for (std::size_t i = half; same && i < n; ++i)
        same = m_args[i]->IsConstant() && m_args[i]->GetConstant() == m_args[half]->GetConstant();
      if (same) collapse(half);
      break;
    }
    default:
      break;
  }
  if ((m_kind == kMul || m_kind == kDiv) && m_args.size() == 2 && m_args[1]->IsUnit()) collapse(0);
}
