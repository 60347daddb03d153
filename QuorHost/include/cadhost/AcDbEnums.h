#pragma once
// Enumerations of the drawing database.
#include <cstdint>

namespace AcDb {
enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };
enum TextHorzMode { kTextLeft = 0, kTextCenter = 1, kTextRight = 2, kTextAlign = 3, kTextMid = 4, kTextFit = 5 };
enum TextVertMode { kTextBase = 0, kTextBottom = 1, kTextVertMid = 2, kTextTop = 3 };
enum Poly2dType { k2dSimplePoly = 0, k2dFitCurvePoly = 1, k2dQuadSplinePoly = 2, k2dCubicSplinePoly = 3 };
enum Poly3dType { k3dSimplePoly = 0, k3dQuadSplinePoly = 1, k3dCubicSplinePoly = 2 };
enum Vertex2dType { k2dVertex = 0, k2dSplineCtlVertex = 1, k2dSplineFitVertex = 2, k2dCurveFitVertex = 3 };
enum PolyMeshType { kSimpleMesh = 0, kQuadSurfaceMesh = 5, kCubicSurfaceMesh = 6, kBezierSurfaceMesh = 8 };
enum Vertex3dType { k3dSimpleVertex = 0, k3dControlVertex = 1, k3dFitVertex = 2 };
enum Intersect { kOnBothOperands = 0, kExtendThis = 1, kExtendArg = 2, kExtendBoth = 3 };
enum DuplicateRecordCloning {
  kDrcNotApplicable = 0, kDrcIgnore = 1, kDrcReplace = 2, kDrcXrefMangleName = 3, kDrcMangleName = 4,
  kDrcUnmangleName = 5
};
enum DeepCloneType { kDcCopy = 0, kDcExplode = 1, kDcBlock = 2, kDcXrefBind = 3, kDcSymTableMerge = 4,
                     kDcInsert = 6, kDcWblock = 7, kDcObjects = 8, kDcXrefInsert = 9, kDcInsertCopy = 10,
                     kDcWblkObjects = 11 };
enum LineWeight {
  kLnWt000 = 0, kLnWt005 = 5, kLnWt009 = 9, kLnWt013 = 13, kLnWt015 = 15, kLnWt018 = 18, kLnWt020 = 20,
  kLnWt025 = 25, kLnWt030 = 30, kLnWt035 = 35, kLnWt040 = 40, kLnWt050 = 50, kLnWt053 = 53, kLnWt060 = 60,
  kLnWt070 = 70, kLnWt080 = 80, kLnWt090 = 90, kLnWt100 = 100, kLnWt106 = 106, kLnWt120 = 120,
  kLnWt140 = 140, kLnWt158 = 158, kLnWt200 = 200, kLnWt211 = 211,
  kLnWtByLayer = -1, kLnWtByBlock = -2, kLnWtByLwDefault = -3
};
enum Visibility { kVisible = 0, kInvisible = 1 };
enum BoolOperType { kBoolUnite = 0, kBoolIntersect = 1, kBoolSubtract = 2 };
enum SubentType { kNullSubentType = 0, kFaceSubentType = 1, kEdgeSubentType = 2, kVertexSubentType = 3 };
// Drawing formats, oldest first. The host writes DXF of 1015 and later.
enum AcDbDwgVersion {
  kDHL_1014 = 21,
  kDHL_1015 = 23,
  kDHL_1800 = 25,
  kDHL_1021 = 27,
  kDHL_1024 = 29,
  kDHL_1027 = 31,
  kDHL_1032 = 33,
  kDHL_CURRENT = 33
};
enum MaintenanceReleaseVersion { kMReleaseCurrent = 125 };
enum SaveType { kDwg = 0, kDxf = 1 };
enum FilerType { kFileFiler = 0, kCopyFiler = 1, kUndoFiler = 2, kBagFiler = 3, kIdXlateFiler = 4,
                 kPageFiler = 5, kDeepCloneFiler = 6, kIdFiler = 7, kPurgeFiler = 8, kWblockCloneFiler = 9 };
enum DxfCode {
  kDxfInvalid = -9999, kDxfStart = 0, kDxfText = 1, kDxfXRefPath = 1, kDxfAttributeTag = 2,
  kDxfShapeName = 2, kDxfBlockName = 2, kDxfSymbolTableName = 2, kDxfHandle = 5, kDxfLinetypeName = 6,
  kDxfTextStyleName = 7, kDxfLayerName = 8, kDxfXCoord = 10, kDxfYCoord = 20, kDxfZCoord = 30,
  kDxfReal = 40, kDxfColor = 62, kDxfInt16 = 70, kDxfInt32 = 90, kDxfSubclass = 100,
  kDxfSoftPointerId = 330, kDxfHardPointerId = 340, kDxfSoftOwnershipId = 350, kDxfHardOwnershipId = 360,
  kDxfXdAsciiString = 1000, kDxfRegAppName = 1001, kDxfXdControlString = 1002, kDxfXdLayerName = 1003,
  kDxfXdBinaryChunk = 1004, kDxfXdHandle = 1005, kDxfXdXCoord = 1010, kDxfXdReal = 1040,
  kDxfXdInteger16 = 1070, kDxfXdInteger32 = 1071
};
// Proxy flags a custom class gives its objects when kept without their class.
enum ProxyFlags { kNoOperation = 0, kEraseAllowed = 0x1, kTransformAllowed = 0x2, kColorChangeAllowed = 0x4,
                  kLayerChangeAllowed = 0x8, kLinetypeChangeAllowed = 0x10, kLinetypeScaleChangeAllowed = 0x20,
                  kVisibilityChangeAllowed = 0x40, kCloningAllowed = 0x80, kLineWeightChangeAllowed = 0x100,
                  kPlotStyleNameChangeAllowed = 0x200, kAllButCloningAllowed = 0x37F, kAllAllowedBits = 0x3FF };
}  // namespace AcDb
