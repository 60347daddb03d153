#!/usr/bin/python3
"""Writes fuzz seeds made by other programs' libraries: DXF files of every version and
most entity kinds written by ezdxf, and GLB/glTF files written by assimp from models
of several shapes. Usage: peer_seeds.py <seeds folder> (files go to dxf_fuzz/ and
glb_fuzz/ under it). Missing peers are skipped with a note."""
import math
import os
import shutil
import subprocess
import sys
import tempfile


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
                name = os.path.join(out, f"assimp-{base}.{ext}")
                with open(name, "wb") as f:
                    f.write(lead + data)  # the target's first byte chooses binary or text
                written.append(name)
    return written


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    seeds = sys.argv[1]
    dxf, glb = os.path.join(seeds, "dxf_fuzz"), os.path.join(seeds, "glb_fuzz")
    os.makedirs(dxf, exist_ok=True)
    os.makedirs(glb, exist_ok=True)
    n = len(dxf_seeds(dxf)) + len(glb_seeds(glb))
    print(f"peer seeds: {n} files written", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
