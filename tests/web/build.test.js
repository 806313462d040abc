// The staged tree is what the host embeds, so check the real build output once.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath, pathToFileURL } from "node:url";
import { bundleClient, bundleLayout, copySheetFonts, outputFolder } from "../../tools/build-web.mjs";
import { NAMED_PATHS } from "./support/namedPaths.mjs";
import { FONT_FILES } from "../../web/src/pdf/fontFiles.js";
import { readImportMap } from "./support/import-map.mjs";

const script = fileURLToPath(new URL("../../tools/build-web.mjs", import.meta.url));

// The screens the first screen does not show: each arrives in a chunk of its own on first use.
const LATER_SCREENS = [
  "components/creator/CharacterCreatorModal.js",
  "components/levelUp/LevelUpModal.js",
  "components/background/BackgroundModal.js",
  "components/equipment/EquipmentShopModal.js",
  "components/bestiary/BestiarySection.js",
  "components/treasure/TreasureGeneratorSection.js",
  "components/gadgets/GadgetsDialog.js",
  "components/gadgets/MechlingDialog.js",
  "components/wildShape/WildShapeDialog.js",
  "components/fleshgrafting/FleshgrafterDialog.js",
  "components/pdf/PdfPreview.js",
  "pdf/pdfDocument.js",
  "components/app/RestoreBackupDialog.js",
];

describe("web build", () => {
  let scratch;
  let out;
  let layout;
  before(async () => {
    scratch = mkdtempSync(join(tmpdir(), "vaelmoor-web-build-"));
    out = join(scratch, "web");
    execFileSync(process.execPath, [script, out], { stdio: "pipe" });
    // The same bundle again, for its map of which sources went where.
    layout = bundleLayout(out, await bundleClient(out));
  });
  after(() => rmSync(scratch, { recursive: true, force: true }));

  test("stages every file the import map names, and the page itself", () => {
    const fonts = [...Object.values(FONT_FILES), "LICENSE-DejaVu.txt"].map((file) => `/assets/fonts/${file}`);
    for (const served of ["/index.html", "/styles.css", "/treasure/tables.js", "/src/main.js", ...Object.values(readImportMap()), ...fonts]) {
      assert.ok(existsSync(join(out, served)), `${served} is missing from the staged tree`);
    }
    assert.ok(!existsSync(join(out, "styles")), "stylesheet sources are not served");
  });

  test("the staged page loads the bundle and preloads its start-up chunk and vendor modules, right after the import map", () => {
    const page = readFileSync(join(out, "index.html"), "utf8");
    assert.match(page, /<script type="module" src="\/app\/main\.js\?v=\d+"><\/script>/);
    assert.doesNotMatch(page, /src="\/src\/main\.js/);
    const preloads = [...page.matchAll(/<link rel="modulepreload" href="([^"]+)">/g)].map((match) => match[1]);
    for (const path of ["/vendor/react.js", "/vendor/react-dom-props.js", "/vendor/react-dom-client.js", "/vendor/lucide-react.js"]) {
      assert.ok(preloads.includes(path), `${path} is not preloaded`);
    }
    assert.deepEqual(preloads.filter((path) => path.startsWith("/src/")), [], "the module tree is not loaded at start");
    assert.deepEqual(preloads.filter((path) => path.startsWith("/app/")), layout.startup.filter((path) => path !== "/app/main.js"));
    assert.ok(!preloads.includes("/vendor/jspdf.js"), "jsPDF waits for the first preview");
    for (const path of preloads) assert.ok(existsSync(join(out, path)), `${path} is preloaded but not served`);
    assert.ok(page.indexOf("modulepreload") > page.indexOf('<script type="importmap">'));
  });

  test("every module path named elsewhere is still served from the module tree, and the rule paths from the bundle too", () => {
    for (const path of ["main.js", "App.js", "data/bestiary.js", "data/classes.js", "data/conditions.js", "data/races.js", "data/specializations.js", ...NAMED_PATHS]) {
      assert.ok(existsSync(join(out, "src", path)), `/src/${path} is missing`);
    }
    for (const path of NAMED_PATHS.filter((path) => path.startsWith("utils/") || path.startsWith("data/"))) {
      assert.ok(existsSync(join(out, "app", path)), `/app/${path} is missing`);
    }
  });

  test("the start is the entry and one chunk, holding no screen that loads on first use", () => {
    assert.equal(layout.startup.length, 2, `start-up files: ${layout.startup.join(", ")}`);
    const atStart = new Set(layout.startup.flatMap((path) => layout.inputsOf(path)));
    const later = new Set(layout.lazy.flatMap((path) => layout.inputsOf(path)));
    assert.ok(atStart.has("/src/components/sheet/CharacterSheetView.js") && atStart.has("/src/components/app/Navbar.js"));
    for (const screen of LATER_SCREENS) {
      assert.ok(!atStart.has(`/src/${screen}`), `${screen} is in the start-up bundle`);
      assert.ok(later.has(`/src/${screen}`), `${screen} is in no chunk loaded later`);
    }
  });

  test("the bundle needs no eval, and every bundle file has its source map beside it, naming served sources", () => {
    for (const path of [...layout.startup, ...layout.lazy]) {
      const code = readFileSync(join(out, path), "utf8");
      assert.doesNotMatch(code, /\beval\s*\(|new Function\s*\(/, `${path} evaluates text`);
      const mapName = /\/\/# sourceMappingURL=([^\s]+)\s*$/.exec(code)?.[1];
      assert.ok(mapName, `${path} names no source map`);
      const mapPath = new URL(mapName, `http://page${path}`).pathname;
      const map = JSON.parse(readFileSync(join(out, mapPath), "utf8"));
      for (const source of map.sources) {
        const served = new URL(source, `http://page${mapPath}`).pathname;
        assert.ok(served.startsWith("/src/") && existsSync(join(out, served)), `${mapPath} names ${source}, which is not served`);
      }
    }
  });

  test("styles.css holds the utilities the page and modules use, and our own rules", () => {
    const css = readFileSync(join(out, "styles.css"), "utf8");
    for (const selector of [".bg-stone-950", ".antialiased", ".selection\\:bg-amber-600", ".text-amber-500", ".vaelmoor-nav-actions", "body.vaelmoor-pdf-open", "VaelmoorSheet", ".vaelmoor-pdf-overlay"]) {
      assert.ok(css.includes(selector), `${selector} missing`);
    }
  });

  test("vendor/jspdf.js is one module exporting jsPDF that writes a PDF", async () => {
    const source = readFileSync(join(out, "vendor", "jspdf.js"), "utf8");
    assert.doesNotMatch(source, /\bimport\s*\(\s*["'](?!data:)/, "no imports left for the page to resolve");
    const { jsPDF } = await import(pathToFileURL(join(out, "vendor", "jspdf.js")).href);
    const doc = new jsPDF();
    doc.text("Vaelmoor", 10, 10);
    assert.match(doc.output(), /^%PDF-/);
  });

  const folderCases = [
    ["the repository", ".", /contains the repository/],
    ["a parent of the repository", "..", /contains the repository/],
    ["a folder inside web/", "web/staged", /lies inside web/],
  ];
  for (const [name, target, message] of folderCases) {
    test(`refuses to stage into ${name}`, () => {
      assert.throws(() => outputFolder(target), message);
    });
  }

  test("without the font package the build names the package to install", () => {
    assert.throws(() => copySheetFonts(out, join(scratch, "no-fonts-here")), /install the Debian package fonts-dejavu-core/);
  });

  test("the command exits 1 with the reason for a refused folder", () => {
    const result = spawnSync(process.execPath, [script, "web/staged"], { encoding: "utf8" });
    assert.equal(result.status, 1);
    assert.match(result.stderr, /^build-web: Refusing to stage into .*web\/staged: it lies inside web\//);
  });
});
