// Stages the served tree into the folder given as argument (default build/web): web/ without the
// stylesheet sources, plus the generated /styles.css (Tailwind CLI) and /vendor/jspdf.js (esbuild).
// The host embeds exactly this folder, and the end-to-end tests run against it.
import { execFileSync, spawnSync } from "node:child_process";
import { cpSync, existsSync, mkdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, isAbsolute, relative, resolve, sep } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { build } from "esbuild";
import { FONT_FILES, FONT_PACKAGE, FONT_PACKAGE_FOLDER } from "../web/src/pdf/fontFiles.js";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const webDir = resolve(root, "web");
const stylesDir = resolve(webDir, "styles");
const require = createRequire(import.meta.url);

// jsPDF loads these lazily, only for html() rendering and SVG import, which the app never
// calls. Bundling them would triple the module's size, so each becomes a module whose loading
// fails with a sentence saying why.
const JSPDF_OPTIONAL_DEPENDENCIES = ["html2canvas", "dompurify", "canvg"];

function isInside(child, parent) {
  const rel = relative(parent, child);
  return !isAbsolute(rel) && rel !== ".." && !rel.startsWith(".." + sep);
}

export function outputFolder(argument) {
  const out = resolve(root, argument || "build/web");
  // The folder is wiped first, so it must not hold the sources.
  if (isInside(root, out)) throw new Error(`Refusing to stage into ${out}: it contains the repository.`);
  if (isInside(out, webDir)) throw new Error(`Refusing to stage into ${out}: it lies inside web/.`);
  return out;
}

function copyServedFiles(out) {
  cpSync(webDir, out, {
    recursive: true,
    filter: (source) => !isInside(source, stylesDir),
  });
}

function buildStylesheet(out) {
  const cli = resolve(dirname(require.resolve("@tailwindcss/cli/package.json")), "dist/index.mjs");
  const result = spawnSync(
    process.execPath,
    [cli, "--input", resolve(stylesDir, "main.css"), "--output", resolve(out, "styles.css"), "--minify"],
    { cwd: root, stdio: ["ignore", "inherit", "pipe"], encoding: "utf8" },
  );
  if (result.status !== 0) {
    throw new Error(`Tailwind CSS failed (exit ${result.status}):\n${result.stderr || result.error}`);
  }
}

const stubOptionalDependencies = {
  name: "jspdf-optional-dependencies",
  setup(buildApi) {
    const filter = new RegExp(`^(${JSPDF_OPTIONAL_DEPENDENCIES.join("|")})$`);
    buildApi.onResolve({ filter }, (args) => ({ path: args.path, namespace: "jspdf-unavailable" }));
    buildApi.onLoad({ filter: /.*/, namespace: "jspdf-unavailable" }, (args) => ({
      contents: `throw new Error(${JSON.stringify(`${args.path} is not part of the offline build; this jsPDF feature is unavailable.`)});`,
      loader: "js",
    }));
  },
};

async function buildJsPdf(out) {
  await build({
    stdin: {
      contents: 'export * from "jspdf";\nexport { default } from "jspdf";\n',
      resolveDir: root,
      sourcefile: "jspdf-entry.js",
    },
    outfile: resolve(out, "vendor", "jspdf.js"),
    bundle: true,
    format: "esm",
    platform: "browser",
    target: "es2020",
    minify: true,
    legalComments: "eof",
    logLevel: "warning",
    plugins: [stubOptionalDependencies],
  });
}

// The printed sheet's font comes from its Debian package (tools/setup.sh installs it); its
// licence is kept in web/assets/fonts.
export function copySheetFonts(out, folder = FONT_PACKAGE_FOLDER) {
  for (const file of Object.values(FONT_FILES)) {
    const source = resolve(folder, file);
    if (!existsSync(source)) throw new Error(`${source} is missing: install the Debian package ${FONT_PACKAGE} (tools/setup.sh does).`);
    cpSync(source, resolve(out, "assets", "fonts", file));
  }
}

// The browser tab shows the same die as the Windows executable's icon.
function buildFavicon(out) {
  execFileSync(process.execPath, [resolve(root, "host", "resources", "make-icon.mjs"), resolve(out, "favicon.ico")], {
    stdio: "inherit",
  });
}

// Every module the application loads at start, found by walking its static imports from
// /src/main.js. The page names them all up front, so the browser fetches them side by side instead
// of discovering them one level of imports at a time.
const STATIC_IMPORT = /(?:^|[;\s])(?:import|export)\s*(?:[\w*{}\s,$]+\s*from\s*)?["']([^"']+)["']/g;

export function startupModules(servedDir) {
  const page = readFileSync(resolve(servedDir, "index.html"), "utf8");
  const mapText = /<script type="importmap">([\s\S]*?)<\/script>/.exec(page);
  const bare = mapText ? JSON.parse(mapText[1]).imports : {};
  const found = new Set();
  const queue = ["/src/main.js"];
  while (queue.length > 0) {
    const served = queue.shift();
    const source = readFileSync(resolve(servedDir, "." + served), "utf8");
    for (const match of source.matchAll(STATIC_IMPORT)) {
      const specifier = match[1];
      let target = null;
      if (Object.hasOwn(bare, specifier)) target = bare[specifier];
      else if (specifier.startsWith("./") || specifier.startsWith("../")) target = new URL(specifier, `http://page${served}`).pathname;
      else if (specifier.startsWith("/")) target = specifier;
      if (!target || found.has(target) || target === "/src/main.js") continue;
      if (!existsSync(resolve(servedDir, "." + target))) continue; // a word in a comment, not a file
      found.add(target);
      queue.push(target);
    }
  }
  return [...found].sort();
}

function addModulePreloads(out) {
  const file = resolve(out, "index.html");
  const page = readFileSync(file, "utf8");
  const links = startupModules(out).map((path) => `<link rel="modulepreload" href="${path}">`).join("\n");
  // Right after the import map: a module fetch may not start before it.
  const staged = page.replace(/(<script type="importmap">[\s\S]*?<\/script>\n)/, `$1${links}\n`);
  if (staged === page) throw new Error("index.html has no import map to place the module preloads after");
  writeFileSync(file, staged);
}

function kilobytes(file) {
  return (statSync(file).size / 1024).toFixed(0) + " KB";
}

async function main() {
  const out = outputFolder(process.argv[2]);
  rmSync(out, { recursive: true, force: true });
  mkdirSync(out, { recursive: true });
  copyServedFiles(out);
  addModulePreloads(out);
  buildStylesheet(out);
  await buildJsPdf(out);
  copySheetFonts(out);
  buildFavicon(out);
  console.log(
    `Staged web tree in ${relative(process.cwd(), out) || "."}: styles.css ${kilobytes(resolve(out, "styles.css"))}, ` +
      `vendor/jspdf.js ${kilobytes(resolve(out, "vendor", "jspdf.js"))}, sheet fonts ` +
      Object.values(FONT_FILES).map((file) => kilobytes(resolve(out, "assets", "fonts", file))).join(" + "),
  );
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  main().catch((error) => {
    console.error(`build-web: ${error.message}`);
    process.exit(1);
  });
}
