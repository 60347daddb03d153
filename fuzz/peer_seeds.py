#!/usr/bin/python3
"""Writes fuzz seeds made by other programs' libraries: DXF files of every version and
most entity kinds written by ezdxf, GLB/glTF files written by assimp from models of
several shapes, workbooks written by openpyxl and documents written by python-docx.
Usage: peer_seeds.py <seeds folder> (files go to dxf_fuzz/, glb_fuzz/, xlsx_fuzz/ and
docx_fuzz/ under it). Missing peers are skipped with a note."""
import base64
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile


def dxf_seeds(out):
    try:
        import ezdxf
    except ImportError:
        print("peer seeds: ezdxf missing, no DXF seeds", file=sys.stderr)
        return []
    written = []
    x0, y0 = 500000.125, 4000000.5
    for version in ("R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"):
        doc = ezdxf.new(version, setup=True)
        msp = doc.modelspace()
        doc.layers.add("CONTOUR", color=3)
        msp.add_line((x0, y0, 0), (x0 + 10, y0 + 5, 1), dxfattribs={"layer": "CONTOUR"})
        msp.add_circle((x0 + 3, y0 + 3), 2.5)
        msp.add_arc((x0, y0), 4, 10, 170)
        msp.add_text("文字 text", dxfattribs={"height": 2.5, "rotation": 30}).set_placement((x0 + 1, y0 + 1))
        msp.add_point((x0 + 2, y0 + 2, 3))
        msp.add_3dface([(x0, y0, 0), (x0 + 1, y0, 0), (x0 + 1, y0 + 1, 1), (x0, y0 + 1, 1)])
        msp.add_polyline2d([(x0, y0), (x0 + 5, y0), (x0 + 5, y0 + 5)], dxfattribs={"elevation": (0, 0, 105.5)})
        msp.add_polyline3d([(x0, y0, 1), (x0 + 5, y0, 2), (x0 + 5, y0 + 5, 3)])
        block = doc.blocks.new("TREE")
        block.add_circle((0, 0), 1)
        block.add_line((0, 0), (1, 0))
        block.add_attdef("H", (0, 0), dxfattribs={"height": 0.5})
        ref = msp.add_blockref("TREE", (x0 + 20, y0 + 20), dxfattribs={"rotation": 90, "xscale": 2, "yscale": -1})
        ref.add_auto_attribs({"H": "12.5"})
        if version != "R12":
            msp.add_lwpolyline([(x0, y0, 0.5, 0.5, 0.3), (x0 + 8, y0, 0, 0, 0), (x0 + 8, y0 + 6, 0.2, 0.4, 0)],
                               format="xyseb", close=True)
            msp.add_mtext("first\\Psecond {\\fArial|b1;bold}", dxfattribs={"char_height": 1.5, "rotation": 30}) \
               .set_location((x0 + 4, y0 + 9))
            msp.add_ellipse((x0 + 12, y0 + 2), major_axis=(3, 1), ratio=0.5, start_param=0, end_param=math.pi)
            msp.add_spline([(x0, y0), (x0 + 2, y0 + 3), (x0 + 5, y0 + 1), (x0 + 7, y0 + 4)])
            hatch = msp.add_hatch(color=2)
            hatch.paths.add_polyline_path([(x0, y0), (x0 + 3, y0), (x0 + 3, y0 + 3)], is_closed=True)
            dim = msp.add_linear_dim(base=(x0, y0 + 12), p1=(x0, y0 + 10), p2=(x0 + 30, y0 + 10))
            dim.render()
            mesh = msp.add_mesh()
            with mesh.edit_data() as data:
                data.vertices = [(x0, y0, 0), (x0 + 1, y0, 0), (x0 + 1, y0 + 1, 0), (x0, y0 + 1, 0), (x0, y0, 1)]
                data.faces = [(0, 1, 2, 3), (0, 1, 4)]
            doc.layouts.new("Sheet").add_line((0, 0), (420, 297))
        name = os.path.join(out, f"ezdxf-{version}.dxf")
        doc.saveas(name, encoding="gbk" if version in ("R12", "R2000", "R2004") else "utf8")
        written.append(name)
    written += dxf_zone_seeds(ezdxf, out)
    return written


def dxf_zone_seeds(ezdxf, out):
    """The kinds the first set lacks, at a zone-prefixed easting: solids and traces,
    meshes of faces and grids, hatches bounded by edges, more dimension kinds, groups,
    Xrecords and dictionaries, extended data."""
    written = []
    x0, y0 = 39500000.25, 4000000.5
    for version in ("R12", "R2010", "R2018"):
        doc = ezdxf.new(version, setup=True)
        msp = doc.modelspace()
        msp.add_solid([(x0, y0), (x0 + 2, y0), (x0, y0 + 2), (x0 + 2, y0 + 2)])
        msp.add_trace([(x0, y0 + 5), (x0 + 2, y0 + 5), (x0, y0 + 6), (x0 + 2, y0 + 6)])
        face = msp.add_polyface()
        face.append_face([(x0, y0, 0), (x0 + 1, y0, 0), (x0 + 1, y0 + 1, 1)])
        face.append_face([(x0, y0, 0), (x0 + 1, y0 + 1, 1), (x0, y0 + 1, 2)])
        grid = msp.add_polymesh(size=(3, 3))
        for m in range(3):
            for n in range(3):
                grid.set_mesh_vertex((m, n), (x0 + m, y0 + 10 + n, (m * n) % 2))
        doc.appids.add("QUOR_SURVEY")
        line = msp.add_line((x0, y0, 100), (x0 + 50, y0 + 20, 101))
        line.set_xdata("QUOR_SURVEY", [(1000, "chainage 0+050"), (1040, 0.125), (1070, 3), (1010, (x0, y0, 100))])
        if version != "R12":
            hatch = msp.add_hatch(color=5)
            edges = hatch.paths.add_edge_path()
            edges.add_line((x0, y0), (x0 + 10, y0))
            edges.add_arc((x0 + 10, y0 + 5), radius=5, start_angle=-90, end_angle=90)
            edges.add_ellipse((x0 + 5, y0 + 10), major_axis=(5, 0), ratio=0.4, start_angle=0, end_angle=180)
            edges.add_line((x0, y0 + 10), (x0, y0))
            pattern = msp.add_hatch(color=3)
            pattern.set_pattern_fill("ANSI31", scale=2.0, angle=15)
            pattern.paths.add_polyline_path([(x0 + 20, y0), (x0 + 30, y0, 0.5), (x0 + 30, y0 + 8)], is_closed=True)
            msp.add_aligned_dim(p1=(x0, y0 + 30), p2=(x0 + 40, y0 + 45), distance=3).render()
            msp.add_radius_dim(center=(x0 + 60, y0), radius=8, angle=30).render()
            msp.add_diameter_dim(center=(x0 + 80, y0), radius=6, angle=60).render()
            msp.add_angular_dim_3p(base=(x0 + 100, y0 + 10), center=(x0 + 100, y0),
                                   p1=(x0 + 110, y0), p2=(x0 + 100, y0 + 12)).render()
            msp.add_xline((x0, y0), (1, 1))
            msp.add_ray((x0, y0), (1, -1))
            circle = msp.add_circle((x0 + 3, y0 + 3), 2.5)
            group = doc.groups.new("KERB")
            group.extend([line, circle])
            xrec = doc.rootdict.add_xrecord("QUOR_NOTES")
            xrec.reset([(1, "surveyed"), (40, 2.75), (70, 3), (10, (x0, y0, 0))])
        name = os.path.join(out, f"ezdxf-zone-{version}.dxf")
        doc.saveas(name)
        written.append(name)
    return written


def obj_models(folder):
    models = {}
    lines = ["v 0 0 0", "v 2 0 0", "v 2 1 0", "v 1 1 0", "v 1 2 0", "v 0 2 0", "f 1 2 3 4 5 6"]
    models["lshape.obj"] = "\n".join(lines) + "\n"
    cube = ["v %d %d %d" % (x, y, z) for x in (0, 1) for y in (0, 1) for z in (0, 1)]
    cube += ["vn 0 0 1", "vt 0 0", "vt 1 0", "vt 1 1"]
    cube += ["f 1/1/1 2/2/1 4/3/1 3/1/1", "f 5 7 8 6", "f 1 5 6 2", "f 3 4 8 7", "f 1 3 7 5", "f 2 6 8 4"]
    models["cube.obj"] = "\n".join(cube) + "\n"
    n = 12
    sphere = []
    for i in range(n + 1):
        for j in range(n):
            t, p = math.pi * i / n, 2 * math.pi * j / n
            sphere.append("v %.6f %.6f %.6f" % (math.sin(t) * math.cos(p), math.sin(t) * math.sin(p), math.cos(t)))
    for i in range(n):
        for j in range(n):
            a, b = i * n + j + 1, i * n + (j + 1) % n + 1
            sphere.append("f %d %d %d %d" % (a, b, b + n, a + n))
    models["sphere.obj"] = "\n".join(sphere) + "\n"
    paths = []
    for name, text in models.items():
        path = os.path.join(folder, name)
        with open(path, "w") as f:
            f.write(text)
        paths.append(path)
    return paths


def embed_buffers(text, folder):
    """The .gltf text with its external buffers put inline as data URIs: the target reads
    the input alone, with no file beside it."""
    doc = json.loads(text)
    for buf in doc.get("buffers", []):
        uri = buf.get("uri", "")
        if uri and not uri.startswith("data:"):
            with open(os.path.join(folder, uri), "rb") as f:
                buf["uri"] = "data:application/octet-stream;base64," + base64.b64encode(f.read()).decode()
    return json.dumps(doc, indent=1).encode()


def glb_seeds(out):
    assimp = shutil.which("assimp")
    if not assimp:
        print("peer seeds: assimp missing, no glTF seeds", file=sys.stderr)
        return []
    written = []
    with tempfile.TemporaryDirectory() as tmp:
        for model in obj_models(tmp):
            base = os.path.splitext(os.path.basename(model))[0]
            for fmt, ext, lead in (("glb2", "glb", b"\0"), ("gltf2", "gltf", b"\1")):
                target = os.path.join(tmp, f"{base}.{ext}")
                if subprocess.run([assimp, "export", model, target, "-f" + fmt],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
                    continue
                with open(target, "rb") as f:
                    data = f.read()
                if ext == "gltf":
                    data = embed_buffers(data, tmp)
                name = os.path.join(out, f"assimp-{base}.{ext}")
                with open(name, "wb") as f:
                    f.write(lead + data)  # the target's first byte chooses binary or text
                written.append(name)
    return written


def parts_of(package, names):
    """The named parts of a package joined by NUL bytes: the targets' markup form, which
    reaches the markup readers past the package's checksums."""
    with zipfile.ZipFile(package) as z:
        have = set(z.namelist())
        return b"\0".join(z.read(n) if n in have else b"" for n in names)


def xlsx_seeds(out):
    try:
        import openpyxl
        from openpyxl.styles import Alignment, Font, PatternFill
    except ImportError:
        print("peer seeds: openpyxl missing, no workbook seeds", file=sys.stderr)
        return []
    written = []
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "场地"
    ws.append(["点号", "东坐标", "北坐标", "高程"])
    for i in range(12):
        ws.append([f"P{i}", 500000.125 + i * 3.5, 4000000.5 + i, 101.25 + 0.01 * i])
    ws["F1"] = "=SUM(D2:D13)"
    ws["F2"] = "=AVERAGE(B2:B13)"
    ws.merge_cells("A15:D16")
    ws["A15"] = "merged & <escaped>"
    ws["A15"].alignment = Alignment(horizontal="center", vertical="center", wrap_text=True)
    ws["B1"].font = Font(bold=True, italic=True, size=14, name="宋体")
    ws["C1"].fill = PatternFill("solid", fgColor="FFCC00")
    ws.column_dimensions["B"].width = 18
    ws.row_dimensions[3].height = 30
    ws["G1"] = True
    ws["G2"] = "007"
    second = wb.create_sheet("Second")
    second["A1"] = "=场地!B2*2"
    second["B3"] = -0.0
    name = os.path.join(out, "openpyxl-site.xlsx")
    wb.save(name)
    written.append(name)
    markup = os.path.join(out, "openpyxl-site-markup.xml")
    with open(markup, "wb") as f:
        f.write(parts_of(name, ["xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml"]))
    written.append(markup)
    return written


def docx_seeds(out):
    try:
        import docx
        from docx.shared import Pt
    except ImportError:
        print("peer seeds: python-docx missing, no document seeds", file=sys.stderr)
        return []
    written = []
    doc = docx.Document()
    doc.add_heading("土方计算书", level=1)
    p = doc.add_paragraph("plain, ")
    run = p.add_run("bold and large")
    run.bold = True
    run.font.size = Pt(16)
    doc.add_paragraph("first item", style="List Bullet")
    table = doc.add_table(rows=3, cols=3)
    for r in range(3):
        for c in range(3):
            table.cell(r, c).text = f"{500000 + r * 10 + c:.3f}"
    table.cell(0, 0).merge(table.cell(0, 1))
    table.cell(1, 2).merge(table.cell(2, 2))
    doc.add_page_break()
    doc.add_paragraph("after the break")
    name = os.path.join(out, "python-docx-report.docx")
    doc.save(name)
    written.append(name)
    markup = os.path.join(out, "python-docx-report-markup.xml")
    with open(markup, "wb") as f:
        f.write(parts_of(name, ["word/document.xml", "word/_rels/document.xml.rels"]))
    written.append(markup)
    return written


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    seeds = sys.argv[1]
    n = 0
    for target, write in (("dxf_fuzz", dxf_seeds), ("glb_fuzz", glb_seeds),
                          ("xlsx_fuzz", xlsx_seeds), ("docx_fuzz", docx_seeds)):
        folder = os.path.join(seeds, target)
        os.makedirs(folder, exist_ok=True)
        n += len(write(folder))
    print(f"peer seeds: {n} files written", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
