// The public test vectors of three financial libraries (numpy-financial, formulajs and the
// `financial` npm package), run through kestryn-calc. The numbers are the peers'; each vector is
// put to kestryn-calc as the loan it describes, with the agreement expected for its kind:
// - payment, principal and balloon (deferred principal): to the cent of the peer's value rounded
//   half up;
// - annual rate: within 0.001 % of the peer's rate (the rate search stops at the first rate whose
//   payment has the entered payment's cents);
// - number of payments: the whole count of the peer, or NO SOLUTION where the peer has none;
// - schedule rows (interest and principal of a payment, and their sums over a range): the engine
//   rounds the payment to the cent before the schedule and each row's interest to the cent, so by
//   row n the balance may differ from the peer's by those cents grown with interest: rows agree
//   within 1 cent x ((1 + i)^n - 1) / i at the periodic rate i (1 cent at row 1);
// - periodic rate: to 1e-10.
// Peer sign conventions: a loan is a present value and payments of opposite signs; a future value
// of the payments' sign is a balloon, which KESTRYN holds as the deferred principal.
#include <cmath>
#include <map>

#include "tests/cli/calc_runner.h"

namespace {

// The kind of a vector decides three things: whether it is batched (RunsInBatch), which result
// member is read (MemberOf) and which rule of agreement applies in the test's switch. A new kind
// has to be placed in all three: RunsInBatch takes an unknown kind as batched, MemberOf gives it
// "NoSolution", and the switch's default then reports it as a disagreement.
enum class Kind { Payment, Principal, Balloon, Apr, Count, NoSolution, RowInterest, RowPrincipal, PeriodicRate, Refused };

// One peer call and its restatement as a loan. The same call may stand under several kinds:
// pmt(0.08/12, 5*12, 15000) is solved for the payment 304.15, and then 304.15 is put back to find
// the rate 8 and the count 60.
struct Vector {
    const char* Suite;
    // Text for messages only. It is never parsed, so nothing checks that it describes the same
    // loan as Arguments; that has to be kept right by hand.
    const char* Peer;       // the peer's call, as its test writes it
    Kind What;
    // Written as pairs of an option and its value, separated by blanks. Batched kinds pass through
    // BatchLine, which relies on that shape; the row kinds and Refused hand the string to the
    // command line as it stands.
    const char* Arguments;  // the same loan for kestryn-calc
    // The unit follows the kind: money for payments, principals, balloons and rows, percent for
    // Apr (8.0), a fraction for PeriodicRate (0.1038...), a plain number for Count. NoSolution and
    // Refused don't read it and carry 0.
    double Expected;        // the peer's value (its sign dropped)
    // Both ends are included and rows count from 1, so 13, 24 sums twelve rows and 2, 2 is a
    // single one. The defaults let the other kinds leave them out.
    int FirstRow = 0, LastRow = 0;  // schedule rows summed, for the row kinds
};

// The suite names head the messages and are the keys under which agreeing vectors are counted, so
// a vector with a differently spelled name would be counted apart.
constexpr const char* NumpyFinancial = "numpy-financial";
constexpr const char* Financial = "financial";
constexpr const char* Formulajs = "formulajs";

// The peers take a rate per period, kestryn-calc an annual percentage: 0.08/12 becomes --apr 8,
// 0.8 with yearly payments becomes --apr 80 --per-year 1, and 0.001988079518355057 x 12 x 100
// gives --apr 2.385695422026068. Payments at the beginning of a period become --due start. The
// NOMINAL vectors are one-year loans: 10000 repaid by 11000 is 10 % effective, and 4 x (1.1^(1/4)
// - 1) gives the nominal 9.6455 %. Kinds may be mixed in any order.
const Vector Vectors[] = {
    // Payments.
    {NumpyFinancial, "pmt(0.08/12, 5*12, 15000)", Kind::Payment, "--solve payment --principal 15000 --apr 8 --payments 60", 304.145914},
    {NumpyFinancial, "pmt(0.0, 5*12, 15000)", Kind::Payment, "--solve payment --principal 15000 --apr 0 --payments 60", 250.0},
    {NumpyFinancial, "pmt(0.0, 12, 2000)", Kind::Payment, "--solve payment --principal 2000 --apr 0 --payments 12", 166.6666666666666666},
    {NumpyFinancial, "pmt(0.8, 3, 20000)", Kind::Payment, "--solve payment --principal 20000 --apr 80 --per-year 1 --payments 3", 19311.25827814569536},
    {NumpyFinancial, "pmt(0.3, 12, 2000)", Kind::Payment, "--solve payment --principal 2000 --apr 30 --per-year 1 --payments 12", 626.9081401700757748},
    {Financial, "pmt(0.08/12, 5*12, 15000)", Kind::Payment, "--solve payment --principal 15000 --apr 8 --payments 60", 304.145914},
    {Financial, "pmt(0.08/12, 5*12, 15000, 0, Begin)", Kind::Payment, "--solve payment --principal 15000 --apr 8 --payments 60 --due start", 302.13170297305413},
    {Financial, "pmt(0.0, 5*12, 15000)", Kind::Payment, "--solve payment --principal 15000 --apr 0 --payments 60", 250.0},
    {Formulajs, "PMT(0.1/12, 2*12, 100000)", Kind::Payment, "--solve payment --principal 100000 --apr 10 --payments 24", 4614.49263375167},
    {Formulajs, "PMT(0, 2*12, 100000)", Kind::Payment, "--solve payment --principal 100000 --apr 0 --payments 24", 4166.666666666667},
    // Principals (present values).
    {NumpyFinancial, "pv(0.07, 20, 12000, 0)", Kind::Principal, "--solve principal --payment 12000 --apr 7 --per-year 1 --payments 20", 127128.1709461939327},
    {Financial, "pv(0.07, 20, 12000)", Kind::Principal, "--solve principal --payment 12000 --apr 7 --per-year 1 --payments 20", 127128.1709461939},
    {Financial, "pv(0.07, 21, 12000)", Kind::Principal, "--solve principal --payment 12000 --apr 7 --per-year 1 --payments 21", 130026.327987097},
    {Financial, "pv(0.07, 22, 12000)", Kind::Principal, "--solve principal --payment 12000 --apr 7 --per-year 1 --payments 22", 132734.88596925},
    {Financial, "pv(0.07, 23, 12000)", Kind::Principal, "--solve principal --payment 12000 --apr 7 --per-year 1 --payments 23", 135266.248569392},
    {Financial, "pv(0.07, 24, 12000)", Kind::Principal, "--solve principal --payment 12000 --apr 7 --per-year 1 --payments 24", 137632.008008778},
    {Financial, "pv(0.07, 25, 12000)", Kind::Principal, "--solve principal --payment 12000 --apr 7 --per-year 1 --payments 25", 139842.998139045},
    {Financial, "pv(0.07, 20, 12000, 0, Begin)", Kind::Principal, "--solve principal --payment 12000 --apr 7 --per-year 1 --payments 20 --due start", 136027.1429124},
    {Financial, "pv(0.07, 21, 12000, 0, Begin)", Kind::Principal, "--solve principal --payment 12000 --apr 7 --per-year 1 --payments 21 --due start", 139128.1709461},
    {Financial, "pv(0.07, 22, 12000, 0, Begin)", Kind::Principal, "--solve principal --payment 12000 --apr 7 --per-year 1 --payments 22 --due start", 142026.327987},
    {Financial, "pv(0.07, 23, 12000, 0, Begin)", Kind::Principal, "--solve principal --payment 12000 --apr 7 --per-year 1 --payments 23 --due start", 144734.8859692},
    {Financial, "pv(0.07, 24, 12000, 0, Begin)", Kind::Principal, "--solve principal --payment 12000 --apr 7 --per-year 1 --payments 24 --due start", 147266.2485693},
    {Financial, "pv(0.07, 25, 12000, 0, Begin)", Kind::Principal, "--solve principal --payment 12000 --apr 7 --per-year 1 --payments 25 --due start", 149632.0080087},
    {Financial, "pv(0, 20, 12000, 0)", Kind::Principal, "--solve principal --payment 12000 --apr 0 --per-year 1 --payments 20", 240000.0},
    {Financial, "pv(0, 20, 12000, 1000)", Kind::Principal, "--solve principal --payment 12000 --apr 0 --per-year 1 --payments 20 --deferred 1000", 241000.0},
    {Formulajs, "PV(0, 2*12, 1000, 10000, 1)", Kind::Principal, "--solve principal --payment 1000 --apr 0 --payments 24 --deferred 10000 --due start", 34000.0},
    // Balloons: the same loans with the peer's present value given and the future value solved.
    {Financial, "pv(0, 20, 12000, 1000)", Kind::Balloon, "--solve deferred --principal 241000 --payment 12000 --apr 0 --per-year 1 --payments 20", 1000.0},
    {Formulajs, "PV(0, 2*12, 1000, 10000, 1)", Kind::Balloon, "--solve deferred --principal 34000 --payment 1000 --apr 0 --payments 24 --due start", 10000.0},
    // Rates: the annual rate of the peer's payment, rounded to the cent.
    {NumpyFinancial, "pmt(0.08/12, 5*12, 15000)", Kind::Apr, "--solve apr --principal 15000 --payment 304.15 --payments 60", 8.0},
    {NumpyFinancial, "pmt(0.8, 3, 20000)", Kind::Apr, "--solve apr --principal 20000 --payment 19311.26 --per-year 1 --payments 3", 80.0},
    {NumpyFinancial, "pmt(0.3, 12, 2000)", Kind::Apr, "--solve apr --principal 2000 --payment 626.91 --per-year 1 --payments 12", 30.0},
    {Financial, "pmt(0.08/12, 5*12, 15000, 0, Begin)", Kind::Apr, "--solve apr --principal 15000 --payment 302.13 --payments 60 --due start", 8.0},
    {Formulajs, "PMT(0.1/12, 2*12, 100000)", Kind::Apr, "--solve apr --principal 100000 --payment 4614.49 --payments 24", 10.0},
    {Formulajs, "NOMINAL(0.1, 4)", Kind::Apr, "--solve apr --principal 10000 --payment 11000 --per-year 1 --payments 1 --compounding 4", 9.645475633778045},
    // Counts.
    {NumpyFinancial, "nper(0, -100, 1000)", Kind::Count, "--solve payments --principal 1000 --apr 0 --payment 100", 10},
    {Financial, "nper(0, -100, 1000)", Kind::Count, "--solve payments --principal 1000 --apr 0 --payment 100", 10},
    {NumpyFinancial, "pmt(0.08/12, 5*12, 15000)", Kind::Count, "--solve payments --principal 15000 --apr 8 --payment 304.15", 60},
    {Financial, "pmt(0.08/12, 5*12, 15000, 0, Begin)", Kind::Count, "--solve payments --principal 15000 --apr 8 --payment 302.13 --due start", 60},
    {Formulajs, "PMT(0.1/12, 2*12, 100000)", Kind::Count, "--solve payments --principal 100000 --apr 10 --payment 4614.49", 24},
    {NumpyFinancial, "nper(0, -0.0, 1000) == inf", Kind::NoSolution, "--solve payments --principal 1000 --apr 0 --payment 0", 0},
    {Financial, "nper(0, -0.0, 1000) == inf", Kind::NoSolution, "--solve payments --principal 1000 --apr 0 --payment 0", 0},
    {Formulajs, "NOMINAL(-0.1, 4) == #NUM!", Kind::NoSolution, "--solve apr --principal 10000 --payment 9000 --per-year 1 --payments 1 --compounding 4", 0},
    // Schedule rows.
    {NumpyFinancial, "ipmt(0.1/12, 1, 24, 2000)", Kind::RowInterest, "--solve payment --principal 2000 --apr 10 --payments 24", 16.666667, 1, 1},
    {NumpyFinancial, "ipmt(0.1/12, 2, 24, 2000)", Kind::RowInterest, "--solve payment --principal 2000 --apr 10 --payments 24", 16.03647345, 2, 2},
    {NumpyFinancial, "ipmt(0.1/12, 3, 24, 2000)", Kind::RowInterest, "--solve payment --principal 2000 --apr 10 --payments 24", 15.40102862, 3, 3},
    {NumpyFinancial, "ipmt(0.1/12, 4, 24, 2000)", Kind::RowInterest, "--solve payment --principal 2000 --apr 10 --payments 24", 14.76028842, 4, 4},
    {NumpyFinancial, "ipmt(0.1/12, 1, 24, 2000, 0, 'begin')", Kind::RowInterest, "--solve payment --principal 2000 --apr 10 --payments 24 --due start", 0, 1, 1},
    {NumpyFinancial, "ipmt(0.001988079518355057, 1, 360, 300000, when='begin')", Kind::RowInterest, "--solve payment --principal 300000 --apr 2.385695422026068 --payments 360 --due start", 0, 1, 1},
    {NumpyFinancial, "ipmt(0.001988079518355057, 2, 360, 300000, when='begin')", Kind::RowInterest, "--solve payment --principal 300000 --apr 2.385695422026068 --payments 360 --due start", 594.107158, 2, 2},
    {NumpyFinancial, "ipmt(0.001988079518355057, 3, 360, 300000, when='begin')", Kind::RowInterest, "--solve payment --principal 300000 --apr 2.385695422026068 --payments 360 --due start", 592.971592, 3, 3},
    {NumpyFinancial, "ppmt(0.1/12, 1, 60, 55000)", Kind::RowPrincipal, "--solve payment --principal 55000 --apr 10 --payments 60", 710.2541257864217612, 1, 1},
    {NumpyFinancial, "ppmt(0.1/12, 1, 24, 2000)", Kind::RowPrincipal, "--solve payment --principal 2000 --apr 10 --payments 24", 75.62318601, 1, 1},
    {NumpyFinancial, "ppmt(0.1/12, 2, 24, 2000)", Kind::RowPrincipal, "--solve payment --principal 2000 --apr 10 --payments 24", 76.25337923, 2, 2},
    {NumpyFinancial, "ppmt(0.1/12, 3, 24, 2000)", Kind::RowPrincipal, "--solve payment --principal 2000 --apr 10 --payments 24", 76.88882405, 3, 3},
    {NumpyFinancial, "ppmt(0.1/12, 4, 24, 2000)", Kind::RowPrincipal, "--solve payment --principal 2000 --apr 10 --payments 24", 77.52956425, 4, 4},
    {NumpyFinancial, "ppmt(0.1/12, 2, 24, 2000, 0, 'begin')", Kind::RowPrincipal, "--solve payment --principal 2000 --apr 10 --payments 24 --due start", 75.62318601, 2, 2},
    {NumpyFinancial, "ppmt(0.1/12, 4, 24, 2000, 0, 'begin')", Kind::RowPrincipal, "--solve payment --principal 2000 --apr 10 --payments 24 --due start", 76.88882405, 4, 4},
    {Financial, "ipmt(0.1/12, 1, 24, 2000)", Kind::RowInterest, "--solve payment --principal 2000 --apr 10 --payments 24", 16.666667, 1, 1},
    {Financial, "ipmt(0.1/12, 2, 24, 2000)", Kind::RowInterest, "--solve payment --principal 2000 --apr 10 --payments 24", 16.03647345, 2, 2},
    {Financial, "ipmt(0.1/12, 3, 24, 2000)", Kind::RowInterest, "--solve payment --principal 2000 --apr 10 --payments 24", 15.40102862, 3, 3},
    {Financial, "ipmt(0.1/12, 4, 24, 2000)", Kind::RowInterest, "--solve payment --principal 2000 --apr 10 --payments 24", 14.76028842, 4, 4},
    {Financial, "ipmt(0.1/12, 1, 24, 2000, 0, Begin)", Kind::RowInterest, "--solve payment --principal 2000 --apr 10 --payments 24 --due start", 0, 1, 1},
    {Financial, "ipmt(0.001988079518355057, 1, 360, 300000, 0, Begin)", Kind::RowInterest, "--solve payment --principal 300000 --apr 2.385695422026068 --payments 360 --due start", 0, 1, 1},
    {Financial, "ipmt(0.001988079518355057, 2, 360, 300000, 0, Begin)", Kind::RowInterest, "--solve payment --principal 300000 --apr 2.385695422026068 --payments 360 --due start", 594.107158, 2, 2},
    {Financial, "ipmt(0.001988079518355057, 3, 360, 300000, 0, Begin)", Kind::RowInterest, "--solve payment --principal 300000 --apr 2.385695422026068 --payments 360 --due start", 592.971592, 3, 3},
    {Financial, "ppmt(0.1/12, 1, 60, 55000)", Kind::RowPrincipal, "--solve payment --principal 55000 --apr 10 --payments 60", 710.25412578642, 1, 1},
    {Financial, "ppmt(0.08/12, 1, 60, 15000)", Kind::RowPrincipal, "--solve payment --principal 15000 --apr 8 --payments 60", 204.145914, 1, 1},
    {Financial, "ppmt(0.1/12, 1, 60, 55000, 0, Begin)", Kind::RowPrincipal, "--solve payment --principal 55000 --apr 10 --payments 60 --due start", 1158.929712, 1, 1},
    {Financial, "ppmt(0.08/12, 1, 60, 15000, 0, Begin)", Kind::RowPrincipal, "--solve payment --principal 15000 --apr 8 --payments 60 --due start", 302.131703, 1, 1},
    {Formulajs, "PPMT(0.1/12, 1, 2*12, 2000)", Kind::RowPrincipal, "--solve payment --principal 2000 --apr 10 --payments 24", 75.62318600836673, 1, 1},
    {Formulajs, "PPMT(0.08, 10, 10, 200000)", Kind::RowPrincipal, "--solve payment --principal 200000 --apr 8 --per-year 1 --payments 10", 27598.05346242135, 10, 10},
    {Formulajs, "PPMT(0.1/12, 6, 2*12, 100000)", Kind::RowPrincipal, "--solve payment --principal 100000 --apr 10 --payments 24", 3941.355382706826, 6, 6},
    {Formulajs, "CUMIPMT(0.1/12, 30*12, 100000, 13, 24, 0)", Kind::RowInterest, "--solve payment --principal 100000 --apr 10 --payments 360", 9916.77251395708, 13, 24},
    {Formulajs, "CUMIPMT(0.1/12, 30*12, 100000, 13, 24, 1)", Kind::RowInterest, "--solve payment --principal 100000 --apr 10 --payments 360 --due start", 9834.815716321069, 13, 24},
    {Formulajs, "CUMIPMT(0.1/12, 30*12, 100000, 1, 24, 0)", Kind::RowInterest, "--solve payment --principal 100000 --apr 10 --payments 360", 19891.752778759568, 1, 24},
    {Formulajs, "CUMPRINC(0.1/12, 30*12, 100000, 13, 24, 0)", Kind::RowPrincipal, "--solve payment --principal 100000 --apr 10 --payments 360", 614.0863271085149, 13, 24},
    {Formulajs, "CUMPRINC(0.1/12, 30*12, 100000, 13, 24, 1)", Kind::RowPrincipal, "--solve payment --principal 100000 --apr 10 --payments 360 --due start", 609.0112334960476, 13, 24},
    {Formulajs, "CUMPRINC(0.1/12, 30*12, 100000, 1, 24, 0)", Kind::RowPrincipal, "--solve payment --principal 100000 --apr 10 --payments 360", 1169.9649033716187, 1, 24},
    {Formulajs, "CUMPRINC(0.1/12, 30*12, 100000, 1, 24, 1)", Kind::RowPrincipal, "--solve payment --principal 100000 --apr 10 --payments 360 --due start", 1986.7420529305305, 1, 24},
    // A rate compounded more often than paid.
    {Formulajs, "EFFECT(0.1, 4)", Kind::PeriodicRate, "--solve payment --principal 10000 --apr 10 --per-year 1 --payments 1 --compounding 4", 0.10381289062499977},
    // Inputs the peer refuses with an error, refused by kestryn-calc as bad arguments.
    {Formulajs, "CUMIPMT(-0.1/12, 30*12, 100000, 13, 24, 0)", Kind::Refused, "--solve payment --principal 100000 --apr -10 --payments 360", 0},
    {Formulajs, "CUMIPMT(0.1/12, -30*12, 100000, 13, 24, 0)", Kind::Refused, "--solve payment --principal 100000 --apr 10 --payments -360", 0},
    {Formulajs, "CUMIPMT(0.1/12, 30*12, -100000, 13, 24, 0)", Kind::Refused, "--solve payment --principal -100000 --apr 10 --payments 360", 0},
    {Formulajs, "CUMIPMT(0.1/12, 30*12, 100000, 13, 24, 2)", Kind::Refused, "--solve payment --principal 100000 --apr 10 --payments 360 --due 2", 0},
    {Formulajs, "CUMIPMT('invalid', 30*12, 100000, 13, 24, 0)", Kind::Refused, "--solve payment --principal 100000 --apr invalid --payments 360", 0},
    {Formulajs, "CUMPRINC(-0.1/12, 30*12, 100000, 13, 24, 0)", Kind::Refused, "--solve payment --principal 100000 --apr -10 --payments 360", 0},
    {Formulajs, "CUMPRINC(0.1/12, -30*12, 100000, 13, 24, 0)", Kind::Refused, "--solve payment --principal 100000 --apr 10 --payments -360", 0},
    {Formulajs, "CUMPRINC(0.1/12, 30*12, -100000, 13, 24, 0)", Kind::Refused, "--solve payment --principal -100000 --apr 10 --payments 360", 0},
    {Formulajs, "CUMPRINC(0.1/12, 30*12, 100000, 13, 24, 2)", Kind::Refused, "--solve payment --principal 100000 --apr 10 --payments 360 --due 2", 0},
    {Formulajs, "CUMPRINC('invalid', 30*12, 100000, 1, 24, 1)", Kind::Refused, "--solve payment --principal 100000 --apr invalid --payments 360", 0},
    {Formulajs, "EFFECT('Hello', 4)", Kind::Refused, "--solve payment --principal 10000 --apr Hello --per-year 1 --compounding 4", 0},
    {Formulajs, "EFFECT(0.1, 'World')", Kind::Refused, "--solve payment --principal 10000 --apr 10 --per-year 1 --compounding World", 0},
    {Formulajs, "EFFECT(-0.1, 4)", Kind::Refused, "--solve payment --principal 10000 --apr -10 --per-year 1 --compounding 4", 0},
    {Formulajs, "EFFECT(0.1, 0.5)", Kind::Refused, "--solve payment --principal 10000 --apr 10 --per-year 1 --compounding 0.5", 0},
    {Formulajs, "NOMINAL('Hello', 4)", Kind::Refused, "--solve apr --principal 10000 --payment Hello --per-year 1 --compounding 4", 0},
    {Formulajs, "NOMINAL(0.1, 'World')", Kind::Refused, "--solve apr --principal 10000 --payment 11000 --per-year 1 --compounding World", 0},
    {Formulajs, "NOMINAL(0.1, 0.5)", Kind::Refused, "--solve apr --principal 10000 --payment 11000 --per-year 1 --compounding 0.5", 0},
    {Formulajs, "PMT('invalid', 2*12, 100000)", Kind::Refused, "--solve payment --principal 100000 --apr invalid --payments 24", 0},
    {Formulajs, "PPMT('invalid', 6, 2*12, 100000)", Kind::Refused, "--solve payment --principal 100000 --apr invalid --payments 24", 0},
};

// Vectors that run but differ by a convention of KESTRYN's model, with the largest difference seen.
struct Convention {
    // As in Vector, the suite and the call are used for messages only.
    const char* Suite;
    const char* Peer;
    const char* Arguments;
    // Passed straight to Member, not through MemberOf, so it must be spelled exactly as in the
    // JSON result.
    const char* Member;  // the result compared
    double PeerValue;
    // The largest absolute difference accepted, in the unit of the compared member, here money. A
    // difference equal to it still passes.
    double Bound;
    const char* Reason;
};

// Where the bound comes from, by the first entry: 10000 x 0.10 / 12 is 83.333..., charged as
// 83.33, so a third of a cent is missing from each of 24 payments. That is 8 cents in all and
// somewhat less once discounted to the start, which fits under 0.10.
const Convention Conventions[] = {
    {Formulajs, "PV(0.1/12, 2*12, 1000, 10000, 0)", "--solve principal --payment 1000 --apr 10 --payments 24 --deferred 10000",
     "LoanPrincipal", 29864.950264779152, 0.10,
     "the interest on the deferred principal is rounded to the cent in every payment (83.33 for 83.333...)"},
    {Formulajs, "PV(0.1/12, 2*12, 1000, 10000, 1)",
     "--solve principal --payment 1000 --apr 10 --payments 24 --deferred 10000 --due start", "LoanPrincipal",
     30045.54072173169, 0.10,
     "the interest on the deferred principal, paid in advance, is rounded to the cent in every payment"},
};

// Vectors not run, and why: what the peer computes is not a loan of KESTRYN's model.
struct NotRun {
    // These entries hold no arguments or expected value, so they cannot be run; they are printed
    // to keep the gaps in the coverage visible in the test's output.
    const char* Suite;
    const char* Peer;
    const char* Reason;
};

// Peer is free text here and often stands for a group of calls. No assertion reads this table:
// adding or removing an entry changes the printed list and not the outcome of a test.
const NotRun NotRunVectors[] = {
    {NumpyFinancial, "rate(10, 0, -3500, 10000) and its Decimal twin", "no payments: a deposit growing to a future value"},
    {NumpyFinancial, "rate(12, 400, 10000, 5000, when) for float/Decimal and 4 spellings of when", "payment, present and future value of one sign: no loan"},
    {NumpyFinancial, "pv(...) Decimal, pmt(...) Decimal twins", "the same loans as the float vectors, which run"},
    {NumpyFinancial, "ppmt(0.23/12, 1, 60, 10000000000)", "a principal beyond the engine's 10,000,000.00"},
    {NumpyFinancial, "nper([0, 0.075], -2000, 0, 100000), nper(0.1, 0, -500, 1500), nper(..., 'begin')", "savings toward a future value, no loan"},
    {NumpyFinancial, "fv(...) float, Decimal, begin, broadcast, some rates zero", "savings toward a future value, no loan"},
    {NumpyFinancial, "ipmt(..., 0, ...) and ppmt(..., 0, ...)", "payment number 0 does not exist (the peer gives NaN too)"},
    {NumpyFinancial, "npv, mirr, irr and their Decimal twins", "cash-flow series, not a level-payment loan"},
    {NumpyFinancial, "test_when, test_decimal_with_when", "compare two spellings of the peer's own argument; no numbers"},
    {Financial, "fv(...)", "savings toward a future value, no loan"},
    {Financial, "nper(0, -2000, 0, 100000), nper(0.075, ...), nper(0.1, 0, -500, 1500), nper(..., Begin)", "savings toward a future value, no loan"},
    {Financial, "ipmt(0.001988079518355057, 0, 360, 300000, 0, Begin)", "payment number 0 does not exist"},
    {Financial, "rate(10, 0, -3500, 10000, ...) and rate(12, 400, 10000, 5000, ...)", "no payments, or no loan"},
    {Financial, "irr, npv, mirr", "cash-flow series, not a level-payment loan"},
    {Formulajs, "CUMIPMT and CUMPRINC with start 0, end 0 or start > end", "kestryn-calc has no row range; the test sums rows itself"},
    {Formulajs, "EFFECT(0.1, 4.5), NOMINAL(0.1, 4.5)", "the peer truncates 4.5 compounding periods to 4; KESTRYN takes the schedules' counts only"},
    {Formulajs, "PMT with a present value of 0 or a future value of the present value's sign", "savings, or a loan that also pays out at its end"},
    {Formulajs, "IPMT and PPMT with a future value of 1,000,000 of the present value's sign", "a loan that also pays out at its end"},
    {Formulajs, "NPER(...)", "payment and present value of one sign, or a negative count"},
    {Formulajs, "RATE(2*12, -1000, -10000, 100000, ...)", "payment and present value of one sign: savings"},
    {Formulajs, "FV(...)", "savings toward a future value, no loan"},
    {Formulajs, "ISPMT(0.1/12, 6, 2*12, 100000)", "interest of a loan repaid in equal principal parts, another loan model"},
    {Formulajs, "ACCRINT, DB, DDB, DOLLARDE, DOLLARFR, FVSCHEDULE, IRR, MIRR, NPV, PDURATION, RRI, SLN, SYD, TBILL*, XNPV",
     "bonds, depreciation, cash-flow series and number formats: no loan"},
};

// Rounds a value that is not negative to whole cents: 304.145914 becomes 30414.5914, plus 0.5 is
// 30415.0914, and the floor gives 304.15. The 1e-9 rescues halves that a double holds slightly too
// low: 1.005 * 100 comes out just under 100.5 and would otherwise round down to 1.00 instead of
// 1.01.
double HalfUpCents(double x) { return std::floor(x * 100 + 0.5 + 1e-9) / 100; }

// The batch line of a command line's options: {"solve":"payment","principal":"15000",...}.
std::string BatchLine(const std::string& arguments) {
    // Extraction splits on white space, so a value cannot contain a blank.
    std::stringstream words(arguments);
    std::string line = "{", name, value;
    // Takes two words at a time. A last option without a value ends the loop and is dropped
    // silently, so a bare switch such as --json cannot be carried into a batch line.
    while (words >> name >> value) {
        // The line is longer than its opening brace once a pair has been written, which puts the
        // comma before every pair except the first.
        if (line.size() > 1) line += ",";
        // substr(2) cuts off the leading "--", so --per-year becomes "per-year"; it throws for a
        // name of fewer than two characters. Numbers are quoted as well, and nothing is escaped,
        // so a value must not contain quotes or backslashes.
        line += "\"" + name.substr(2) + "\":\"" + value + "\"";
    }
    return line + "}";
}

// Adds to the runner a reader of schedules with a cache. GoogleTest builds a new fixture object
// for every test, so the cache lasts for one test and shares nothing between tests.
class PeerVectors : public KestrynCalcTest {
protected:
    // One schedule row's interest and principal columns, in cents.
    struct Row {
        // Whole cents in integers, so that a sum over many rows adds no floating-point error to
        // the difference being judged.
        int64_t Interest = 0, Principal = 0;
    };
    // What a row vector needs from one loan: the rows in the order printed, payment 1 at index 0,
    // and the rate from which the tolerance is worked out.
    struct Rows {
        std::vector<Row> Each;
        // A fraction per payment period, not a percentage: about 0.008333 for 10 % a year paid
        // monthly.
        double PeriodicRate = 0;
    };
    // Runs the loan twice, once with --json for the periodic rate and once with --schedule csv for
    // the rows, and keeps both under the argument string. It returns a copy, so a caller may
    // change its rows without touching the cache.
    Rows Schedule(const std::string& arguments) {
        // Many row vectors share a loan: 13 of them use 2000 at 10 % over 24 payments, which this
        // lookup turns into one pair of runs. The key is the literal text, so the same options in
        // another order count as another loan.
        auto cached = Schedules.find(arguments);
        if (cached != Schedules.end()) return cached->second;
        Rows rows;
        // strtod gives 0 for text that is not a number, and a rate of 0 makes the caller use its
        // zero-rate tolerance.
        rows.PeriodicRate = std::strtod(Member(Calc(arguments + " --json").Out, "PeriodicRate").c_str(), nullptr);
        CalcRun run = Calc(arguments + " --schedule csv");
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions return without a value and
        // so don't compile in a function that returns Rows. After a failure the code goes on with
        // whatever rows were printed, and the caller's check of the row count stops the test if
        // they are too few.
        EXPECT_EQ(run.Status, 0) << arguments << ": " << run.Err;
        for (const std::string& line : Lines(run.Out)) {
            std::vector<std::string> cells;
            std::stringstream in(line);
            for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
            // Keeps the lines whose first cell starts with a digit, which passes over headings.
            // The order of the tests matters: the cell count comes first, so that cells[0],
            // cells[3] and cells[4] exist, then the check for an empty cell before its first
            // character is read. The cast is there because isdigit is undefined for negative char
            // values.
            if (cells.size() < 6 || cells[0].empty() || !std::isdigit(uint8_t(cells[0][0]))) continue;
            // Column 3 is the interest and column 4 the principal, counted from 0; a change in the
            // order of the CSV columns has to be followed here. llround is needed because an
            // amount times 100 may land just below the whole cent, where a plain cast would lose
            // one.
            rows.Each.push_back({std::llround(std::stod(cells[3]) * 100), std::llround(std::stod(cells[4]) * 100)});
        }
        Schedules[arguments] = rows;
        return rows;
    }
    // Filled by Schedule alone, keyed by the full argument string.
    std::map<std::string, Rows> Schedules;
};

// The member a kind compares, from the result object of a batch line.
const char* MemberOf(Kind kind) {
    // These names must match the members of the JSON result exactly. The apr, deferred and
    // payments of the command line appear there as AnnualRate, DeferredPrincipal and PaymentCount.
    switch (kind) {
        case Kind::Payment: return "Payment";
        case Kind::Principal: return "LoanPrincipal";
        case Kind::Balloon: return "DeferredPrincipal";
        case Kind::Apr: return "AnnualRate";
        case Kind::Count: return "PaymentCount";
        // The rate per payment, not per compounding period. For 10 % compounded quarterly and paid
        // yearly it is 1.025^4 - 1 = 0.103812890625.
        case Kind::PeriodicRate: return "PeriodicRate";
        // Serves Kind::NoSolution. The row kinds and Refused would land here too, but the test
        // asks for members of batched kinds only.
        default: return "NoSolution";
    }
}

// Splits the table in two. Row kinds need the CSV schedule, and Refused is judged by the exit
// status of a run of its own, so neither fits a batch that must end with status 0. Both loops over
// the table ask this function, so a vector is judged in one of them and not in both.
bool RunsInBatch(Kind kind) { return kind != Kind::RowInterest && kind != Kind::RowPrincipal && kind != Kind::Refused; }

// Works in two passes. The first sends the batched vectors through a single run and judges the
// answers by position; the second walks the table again for the vectors that need their own run.
// Single disagreements are reported without stopping, while a failed batch or a schedule that is
// too short ends the test.
TEST_F(PeerVectors, AgreeAsTheirKindExpects) {
    std::string input;
    // Pointers into the constant table, in the order in which the lines are written. Index i
    // therefore names the same vector here and in the answers.
    std::vector<const Vector*> batched;
    for (const Vector& v : Vectors) {
        if (!RunsInBatch(v.What)) continue;
        input += BatchLine(v.Arguments) + "\n";
        batched.push_back(&v);
    }
    CalcRun run = Calc("--batch", input);
    ASSERT_EQ(run.Status, 0) << run.Err;
    std::vector<std::string> answers = Lines(run.Out);
    // Answers are matched to vectors by position alone, so one line too many or too few would
    // shift the pairs and could index past the end. That makes this check fatal.
    ASSERT_EQ(answers.size(), batched.size());
    std::map<std::string, int> agreeing;
    for (size_t i = 0; i < batched.size(); ++i) {
        const Vector& v = *batched[i];
        const std::string& answer = answers[i];
        // Holds the whole answer line, so a failure shows the loan as entered together with
        // everything kestryn-calc returned for it.
        std::string context = std::string(v.Suite) + " " + v.Peer + " as " + v.Arguments + ": " + answer;
        // Text that is not a number reads as 0, which is why the money, rate and count rules also
        // ask for NoSolution to be "0" before they trust the figure.
        double ours = std::strtod(Member(answer, MemberOf(v.What)).c_str(), nullptr);
        bool agrees = false;
        switch (v.What) {
            case Kind::Payment: case Kind::Principal: case Kind::Balloon:
                // Compared as whole cents, because two doubles meant as the same amount may differ
                // in their last bits. For the first vector 304.145914 rounds to 304.15, and both
                // sides become 30415.
                agrees = Member(answer, "NoSolution") == "0" && std::llround(ours * 100) == std::llround(HalfUpCents(v.Expected) * 100);
                break;
            // Both sides are percentages, so 8.0 accepts 7.999 to 8.001. The slack is needed
            // because the payment entered is already rounded, 304.15 for 304.145914, and belongs
            // to a slightly different rate. The 1e-9 covers floating-point error at the edge.
            case Kind::Apr: agrees = Member(answer, "NoSolution") == "0" && std::fabs(ours - v.Expected) <= 0.001 + 1e-9; break;
            // Exact equality works because small whole numbers have exact doubles. Some entered
            // payments are rounded below the peer's, 302.13 for 302.1317, and fall a little short
            // of repaying the loan in 60 payments; 60 is still the count expected.
            case Kind::Count: agrees = Member(answer, "NoSolution") == "0" && ours == v.Expected; break;
            case Kind::NoSolution: agrees = Member(answer, "NoSolution") == "1"; break;
            case Kind::PeriodicRate: agrees = std::fabs(ours - v.Expected) <= 1e-10; break;
            // Not reached by the kinds batched now. Because agrees starts as false, a batched kind
            // without a rule of its own fails here instead of passing unnoticed.
            default: break;
        }
        EXPECT_TRUE(agrees) << context;
        if (agrees) ++agreeing[v.Suite];
    }
    for (const Vector& v : Vectors) {
        std::string context = std::string(v.Suite) + " " + v.Peer + " as " + v.Arguments;
        bool agrees = false;
        if (v.What == Kind::Refused) {
            // Exactly status 2 is required, so neither a successful run nor an end with some other
            // status counts as a refusal.
            agrees = Calc(v.Arguments).Status == 2;
        } else if (!RunsInBatch(v.What)) {
            Rows rows = Schedule(v.Arguments);
            // Must come before the summing loop, since operator[] on the vector does not check its
            // index. The cast to int avoids comparing a signed with an unsigned number.
            ASSERT_GE(int(rows.Each.size()), v.LastRow) << context;
            int64_t sum = 0;
            for (int k = v.FirstRow; k <= v.LastRow; ++k) {
                // Payments count from 1, the vector from 0. The row number printed in the CSV is
                // not consulted, so the rows must come in payment order without gaps.
                const Row& row = rows.Each[size_t(k - 1)];
                // With --due start the first payment is made before any interest has accrued: its
                // interest is 0 and the whole payment is principal, 302.13 for the loan of 15000
                // at 8 %.
                sum += v.What == Kind::RowInterest ? row.Interest : row.Principal;
            }
            double i = rows.PeriodicRate;
            // expm1 and log1p compute (1 + i)^n - 1 without the digits that a direct power loses
            // at small rates. At i = 0 the formula would divide by zero, and its limit n takes its
            // place. For 10 % paid monthly, row 1 allows 1 cent and row 24 about 26 cents. A range
            // is judged by its last row, so 13 to 24 also gets 26 cents.
            double tolerance = 0.01 * (i > 0 ? std::expm1(v.LastRow * std::log1p(i)) / i : v.LastRow) + 1e-9;
            // The cents are turned into money once, after summing, so the division adds no more
            // than a single rounding.
            agrees = std::fabs(sum / 100.0 - v.Expected) <= tolerance;
            context += ": " + std::to_string(sum / 100.0);
        } else {
            // Already judged in the first pass; going on from here would count the vector twice.
            continue;
        }
        EXPECT_TRUE(agrees) << context;
        if (agrees) ++agreeing[v.Suite];
    }
    // Information for the log, without effect on the outcome. A suite enters the map with its
    // first agreement, so one in which nothing agreed prints no line at all.
    for (const auto& [suite, count] : agreeing) std::printf("%s: %d vectors agree\n", suite.c_str(), count);
}

// Runs each loan by itself with --json and measures how far the named member lies from the peer's
// value.
TEST_F(PeerVectors, ThoseOfAnotherConventionStayWithinTheirBound) {
    for (const Convention& c : Conventions) {
        // The conversion to std::string is needed, as two C strings cannot be joined with +.
        CalcRun run = Calc(std::string(c.Arguments) + " --json");
        ASSERT_EQ(run.Status, 0) << c.Peer << ": " << run.Err;
        double ours = std::strtod(Member(run.Out, c.Member).c_str(), nullptr);
        double difference = std::fabs(ours - c.PeerValue);
        // Not fatal, so the difference is printed below even when it exceeds the bound, which
        // shows the figure to compare with Bound.
        EXPECT_LE(difference, c.Bound) << c.Suite << " " << c.Peer << " (" << c.Reason << "): " << ours;
        std::printf("%s %s differs by %.4f: %s\n", c.Suite, c.Peer, difference, c.Reason);
    }
    // Reached only when the runs above ended with status 0, because their ASSERT leaves the test
    // at the first failure.
    for (const NotRun& n : NotRunVectors) std::printf("not run: %s %s: %s\n", n.Suite, n.Peer, n.Reason);
}

}  // namespace
