// The staged tree is what the host embeds, so check the real build output once.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath, pathToFileURL } from "node:url";
import { copySheetFonts, outputFolder } from "../../tools/build-web.mjs";
import { FONT_FILES } from "../../web/src/pdf/fontFiles.js";
import { readImportMap } from "./support/import-map.mjs";

const script = fileURLToPath(new URL("../../tools/build-web.mjs", import.meta.url));

describe("web build", () => {
  let scratch;
  let out;
  before(() => {
    scratch = mkdtempSync(join(tmpdir(), "vaelmoor-web-build-"));
    out = join(scratch, "web");
    execFileSync(process.execPath, [script, out], { stdio: "pipe" });
  });
  after(() => rmSync(scratch, { recursive: true, force: true }));

  test("stages every file the import map names, and the page itself", () => {
    const fonts = [...Object.values(FONT_FILES), "LICENSE-DejaVu.txt"].map((file) => `/assets/fonts/${file}`);
    for (const served of ["/index.html", "/styles.css", "/treasure/tables.js", "/src/main.js", ...Object.values(readImportMap()), ...fonts]) {
      assert.ok(existsSync(join(out, served)), `${served} is missing from the staged tree`);
    }
    assert.ok(!existsSync(join(out, "styles")), "stylesheet sources are not served");
  });

  test("the staged page preloads every module the start loads, right after the import map", () => {
    const page = readFileSync(join(out, "index.html"), "utf8");
    const preloads = [...page.matchAll(/<link rel="modulepreload" href="([^"]+)">/g)].map((match) => match[1]);
    for (const path of ["/src/App.js", "/vendor/react.js", "/vendor/react-dom-props.js", "/src/persistence/storage.js"]) {
      assert.ok(preloads.includes(path), `${path} is not preloaded`);
    }
    assert.ok(!preloads.includes("/src/main.js"), "the entry module is loaded by its own script");
    for (const path of preloads) assert.ok(existsSync(join(out, path)), `${path} is preloaded but not served`);
    assert.ok(page.indexOf("modulepreload") > page.indexOf('<script type="importmap">'));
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
