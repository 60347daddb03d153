// The host's own classes, registered once before the first class look-up. Their DXF
// names are the drawing format's entity and object names.
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbBody.h"
#include "cadhost/AcDbSubDMesh.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbDimension.h"
#include "cadhost/AcDbEllipse.h"
#include "cadhost/AcDbFace.h"
#include "cadhost/AcDbHatch.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbSpline.h"
#include "cadhost/AcDbGroup.h"
#include "cadhost/AcDbLayout.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcDbPolyFaceMesh.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbProxyEntity.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbXrecord.h"
#include "cadhost/AcDbDoubleClickEdit.h"
#include "cadhost/AcDbMaterial.h"
#include "cadhost/AcDbRasterImage.h"
#include "cadhost/AcDbSortentsTable.h"
#include "cadhost/AcDbSpatialFilter.h"
#include "cadhost/AcDbWipeoutVariables.h"

// Repeats the declaration of the function defined in AcRxClass.cpp. The parameter types have to
// stay the same in both places, or the call will not link.
AcRxClass* cadhostNewClass(const ACHAR* name, const ACHAR* parentName, int dwgVersion, int maintenanceVersion,
                           int proxyFlags, AcRxCreateFunc creator, const ACHAR* dxfName, const ACHAR* appName,
                           bool custom);

// The order of the rows matters twice. A parent must stand above its children, since
// cadhostNewClass resolves the parent name at once and an unknown one leaves the class without a
// parent. Among classes that share a DXF name, the first row is the one acrxFindClassByDxfName
// returns. A new class therefore goes below its parent and below the class that should answer for
// a shared name.
void cadhostRegisterBuiltInClasses() {
  static bool done = false;
  if (done) return;
  // Set before the first row, so that a look-up made during registration returns at once instead
  // of starting it again.
  done = true;
  // The final false marks the class as not custom, so deleteAcRxClass leaves it in place. The
  // versions and proxy flags are zero and the application name is empty for all rows.
  auto reg = [](const char* name, const char* parent, AcRxCreateFunc create, const char* dxf) {
    cadhostNewClass(name, parent, 0, 0, 0, create, dxf, "", false);
  };
  // The root: with no parent, it ends the parent chain of every class below. A row with a null
  // creator and an empty DXF name serves look-ups by class name and type tests, but cannot be
  // found by DXF name.
  reg("AcRxObject", nullptr, nullptr, "");
  reg("AcRxClass", "AcRxObject", nullptr, "");
  reg("AcDbDatabase", "AcRxObject", nullptr, "");
  reg("AcDbObject", "AcRxObject", nullptr, "");
  reg("AcDbObjectReactor", "AcRxObject", nullptr, "");
  // The creator also identifies the class: registering this name again with another function ends
  // the process.
  reg("AcDbDictionary", "AcDbObject", &AcDbDictionary::cadhostCreate, "DICTIONARY");
  reg("AcDbXrecord", "AcDbObject", &AcDbXrecord::cadhostCreate, "XRECORD");
  reg("AcDbGroup", "AcDbObject", &AcDbGroup::cadhostCreate, "GROUP");
  reg("AcDbSymbolTable", "AcDbObject", nullptr, "");
// #T turns the type into its name, so name and creator cannot drift apart. TABLE(AcDbLayerTable,
// "LAYER_TABLE") becomes reg("AcDbLayerTable", "AcDbSymbolTable", &AcDbLayerTable::cadhostCreate,
// "LAYER_TABLE").
#define TABLE(T, DXF) reg(#T, "AcDbSymbolTable", &T::cadhostCreate, DXF);
  // The _TABLE ending keeps tables apart from their records: "LAYER" finds AcDbLayerTableRecord,
  // "LAYER_TABLE" finds AcDbLayerTable.
  TABLE(AcDbBlockTable, "BLOCK_RECORD_TABLE")
  TABLE(AcDbLayerTable, "LAYER_TABLE")
  TABLE(AcDbTextStyleTable, "STYLE_TABLE")
  TABLE(AcDbLinetypeTable, "LTYPE_TABLE")
  TABLE(AcDbDimStyleTable, "DIMSTYLE_TABLE")
  TABLE(AcDbViewTable, "VIEW_TABLE")
  TABLE(AcDbUCSTable, "UCS_TABLE")
  TABLE(AcDbRegAppTable, "APPID_TABLE")
  TABLE(AcDbViewportTable, "VPORT_TABLE")
#undef TABLE
  reg("AcDbSymbolTableRecord", "AcDbObject", nullptr, "");
  // BLOCK_RECORD is also given in the class's member macro in BlockTableRecord.cpp; keep the two
  // alike.
  reg("AcDbBlockTableRecord", "AcDbSymbolTableRecord", &AcDbBlockTableRecord::cadhostCreate, "BLOCK_RECORD");
  reg("AcDbLayerTableRecord", "AcDbSymbolTableRecord", &AcDbLayerTableRecord::cadhostCreate, "LAYER");
  reg("AcDbTextStyleTableRecord", "AcDbSymbolTableRecord", &AcDbTextStyleTableRecord::cadhostCreate, "STYLE");
  reg("AcDbLinetypeTableRecord", "AcDbSymbolTableRecord", &AcDbLinetypeTableRecord::cadhostCreate, "LTYPE");
  reg("AcDbDimStyleTableRecord", "AcDbSymbolTableRecord", &AcDbDimStyleTableRecord::cadhostCreate, "DIMSTYLE");
  // The common parent of the view and viewport records, so it has to precede both.
  reg("AcDbAbstractViewTableRecord", "AcDbSymbolTableRecord", nullptr, "");
  reg("AcDbViewTableRecord", "AcDbAbstractViewTableRecord", &AcDbViewTableRecord::cadhostCreate, "VIEW");
  reg("AcDbViewportTableRecord", "AcDbAbstractViewTableRecord", &AcDbViewportTableRecord::cadhostCreate, "VPORT");
  reg("AcDbUCSTableRecord", "AcDbSymbolTableRecord", &AcDbUCSTableRecord::cadhostCreate, "UCS");
  reg("AcDbRegAppTableRecord", "AcDbSymbolTableRecord", &AcDbRegAppTableRecord::cadhostCreate, "APPID");
  // Separates what can be drawn from other database objects: a line passes isKindOf for this
  // class, a dictionary or a layout does not.
  reg("AcDbEntity", "AcDbObject", nullptr, "");
  reg("AcDbCurve", "AcDbEntity", nullptr, "");
  reg("AcDbLine", "AcDbCurve", &AcDbLine::cadhostCreate, "LINE");
  reg("AcDbCircle", "AcDbCurve", &AcDbCircle::cadhostCreate, "CIRCLE");
  // An arc is a sibling of the circle, not a kind of it, so a type test for AcDbCircle rejects
  // arcs.
  reg("AcDbArc", "AcDbCurve", &AcDbArc::cadhostCreate, "ARC");
  // The lightweight polyline has a DXF name of its own and is no relation of the POLYLINE classes
  // except through AcDbCurve.
  reg("AcDbPolyline", "AcDbCurve", &AcDbPolyline::cadhostCreate, "LWPOLYLINE");
  reg("AcDbPoint", "AcDbEntity", &AcDbPoint::cadhostCreate, "POINT");
  // One test against this parent covers all vertex classes below; appendAcDbEntity uses it to keep
  // them out of blocks.
  reg("AcDbVertex", "AcDbEntity", nullptr, "");
  // Several vertex classes share "VERTEX". This one is registered first and answers for the name,
  // so the DXF name alone does not tell a reader which vertex it has.
  reg("AcDb2dVertex", "AcDbVertex", &AcDb2dVertex::cadhostCreate, "VERTEX");
  reg("AcDb3dPolylineVertex", "AcDbVertex", &AcDb3dPolylineVertex::cadhostCreate, "VERTEX");
  // The same holds for "POLYLINE", which the 3D polyline and both meshes also carry; the name
  // resolves to this class.
  reg("AcDb2dPolyline", "AcDbCurve", &AcDb2dPolyline::cadhostCreate, "POLYLINE");
  reg("AcDb3dPolyline", "AcDbCurve", &AcDb3dPolyline::cadhostCreate, "POLYLINE");
  // Meshes are entities, not curves, whatever they share with the polylines.
  reg("AcDbPolyFaceMeshVertex", "AcDbVertex", &AcDbPolyFaceMeshVertex::cadhostCreate, "VERTEX");
  // A face record is a vertex by class as well as by DXF name, so code that walks vertices and
  // wants only positions has to test for it.
  reg("AcDbFaceRecord", "AcDbVertex", &AcDbFaceRecord::cadhostCreate, "VERTEX");
  reg("AcDbPolygonMeshVertex", "AcDbVertex", &AcDbPolygonMeshVertex::cadhostCreate, "VERTEX");
  reg("AcDbPolyFaceMesh", "AcDbEntity", &AcDbPolyFaceMesh::cadhostCreate, "POLYLINE");
  reg("AcDbPolygonMesh", "AcDbEntity", &AcDbPolygonMesh::cadhostCreate, "POLYLINE");
  reg("AcDbSpline", "AcDbCurve", &AcDbSpline::cadhostCreate, "SPLINE");
  reg("AcDbEllipse", "AcDbCurve", &AcDbEllipse::cadhostCreate, "ELLIPSE");
  reg("AcDbFace", "AcDbEntity", &AcDbFace::cadhostCreate, "3DFACE");
  // The flat filled shape, unrelated to AcDb3dSolid, which is registered under "3DSOLID".
  reg("AcDbSolid", "AcDbEntity", &AcDbSolid::cadhostCreate, "SOLID");
  // A trace passes every type test for AcDbSolid; code that treats the two differently must test
  // for the trace first.
  reg("AcDbTrace", "AcDbSolid", &AcDbTrace::cadhostCreate, "TRACE");
  reg("AcDbMText", "AcDbEntity", &AcDbMText::cadhostCreate, "MTEXT");
  reg("AcDbHatch", "AcDbEntity", &AcDbHatch::cadhostCreate, "HATCH");
  reg("AcDbRegion", "AcDbEntity", &AcDbRegion::cadhostCreate, "REGION");
  reg("AcDb3dSolid", "AcDbEntity", &AcDb3dSolid::cadhostCreate, "3DSOLID");
  reg("AcDbBody", "AcDbEntity", &AcDbBody::cadhostCreate, "BODY");
  // A parent that can itself be created, unlike AcDbCurve or AcDbDimension.
  reg("AcDbSurface", "AcDbEntity", &AcDbSurface::cadhostCreate, "SURFACE");
  reg("AcDbLoftedSurface", "AcDbSurface", &AcDbLoftedSurface::cadhostCreate, "LOFTEDSURFACE");
  reg("AcDbSubDMesh", "AcDbEntity", &AcDbSubDMesh::cadhostCreate, "MESH");
  reg("AcDbDimension", "AcDbEntity", nullptr, "");
  // The dimension kinds below all carry "DIMENSION", and the look-up by that name gives the
  // rotated one.
  reg("AcDbRotatedDimension", "AcDbDimension", &AcDbRotatedDimension::cadhostCreate, "DIMENSION");
  reg("AcDbAlignedDimension", "AcDbDimension", &AcDbAlignedDimension::cadhostCreate, "DIMENSION");
  reg("AcDbRadialDimension", "AcDbDimension", &AcDbRadialDimension::cadhostCreate, "DIMENSION");
  reg("AcDbDiametricDimension", "AcDbDimension", &AcDbDiametricDimension::cadhostCreate, "DIMENSION");
  reg("AcDb3PointAngularDimension", "AcDbDimension", &AcDb3PointAngularDimension::cadhostCreate, "DIMENSION");
  reg("AcDb2LineAngularDimension", "AcDbDimension", &AcDb2LineAngularDimension::cadhostCreate, "DIMENSION");
  reg("AcDbText", "AcDbEntity", &AcDbText::cadhostCreate, "TEXT");
  // Attributes and their definitions are kinds of text, so a type test for AcDbText accepts them
  // too. They are siblings, which is why appendAcDbEntity can refuse an attribute and still take a
  // definition.
  reg("AcDbAttribute", "AcDbText", &AcDbAttribute::cadhostCreate, "ATTRIB");
  reg("AcDbAttributeDefinition", "AcDbText", &AcDbAttributeDefinition::cadhostCreate, "ATTDEF");
  reg("AcDbBlockReference", "AcDbEntity", &AcDbBlockReference::cadhostCreate, "INSERT");
  // Two proxy classes are needed because of the parents: only this one passes as an entity, while
  // AcDbProxyObject stands for objects that are not drawn.
  reg("AcDbProxyEntity", "AcDbEntity", &AcDbProxyEntity::cadhostCreate, "ACAD_PROXY_ENTITY");
  reg("AcDbProxyObject", "AcDbObject", &AcDbProxyObject::cadhostCreate, "ACAD_PROXY_OBJECT");
  // AcRxDictionary::desc() finds its class through this row; without it isA() would return null
  // for dictionaries.
  reg("AcRxDictionary", "AcRxObject", nullptr, "");
  reg("AcDbDoubleClickEdit", "AcRxObject", nullptr, "");
  reg("AcEdJig", "AcRxObject", nullptr, "");
  reg("AcDbLayout", "AcDbObject", &AcDbLayout::cadhostCreate, "LAYOUT");
  reg("AcDbWipeoutVariables", "AcDbObject", &AcDbWipeoutVariables::cadhostCreate, "WIPEOUTVARIABLES");
  reg("AcDbSortentsTable", "AcDbObject", &AcDbSortentsTable::cadhostCreate, "SORTENTSTABLE");
  reg("AcDbRasterImageDef", "AcDbObject", &AcDbRasterImageDef::cadhostCreate, "IMAGEDEF");
  reg("AcDbRasterImage", "AcDbEntity", &AcDbRasterImage::cadhostCreate, "IMAGE");
  // Only a parent for the spatial filter, with no creator or DXF name of its own.
  reg("AcDbFilter", "AcDbObject", nullptr, "");
  reg("AcDbSpatialFilter", "AcDbFilter", &AcDbSpatialFilter::cadhostCreate, "SPATIAL_FILTER");
  reg("AcDbMaterial", "AcDbObject", &AcDbMaterial::cadhostCreate, "MATERIAL");
}
