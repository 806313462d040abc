// Stages the served tree into the folder given as argument (default build/web): web/ without the
// stylesheet sources, plus the generated /styles.css (Tailwind CLI), /vendor/jspdf.js (esbuild) and
// the client bundled for players under /app/ (esbuild: a start-up bundle, chunks for the screens
// loaded on first use, source maps beside them). The page loads the bundle; the module tree under
// /src/ stays served as it is, for development and for every path that names a module.
// The host embeds exactly this folder, and the end-to-end tests run against it.
import { execFileSync, spawnSync } from "node:child_process";
import { cpSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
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

// The bundle's folder in the served tree, and the page's entry module inside it.
export const BUNDLE_FOLDER = "app";
export const BUNDLE_ENTRY = `/${BUNDLE_FOLDER}/main.js`;
const SOURCE_ENTRY = "/src/main.js";

const STATIC_IMPORT = /(?:^|[;\s])(?:import|export)\s*(?:[\w*{}\s,$]+\s*from\s*)?["']([^"']+)["']/g;

function readBareImports(servedDir) {
  const page = readFileSync(resolve(servedDir, "index.html"), "utf8");
  const mapText = /<script type="importmap">([\s\S]*?)<\/script>/.exec(page);
  return mapText ? JSON.parse(mapText[1]).imports : {};
}

// Every module reached from `entries` (served paths) by static imports, the entries left out.
export function staticModules(servedDir, entries) {
  const bare = readBareImports(servedDir);
  const found = new Set();
  const queue = [...entries];
  while (queue.length > 0) {
    const served = queue.shift();
    const source = readFileSync(resolve(servedDir, "." + served), "utf8");
    for (const match of source.matchAll(STATIC_IMPORT)) {
      const specifier = match[1];
      let target = null;
      if (Object.hasOwn(bare, specifier)) target = bare[specifier];
      else if (specifier.startsWith("./") || specifier.startsWith("../")) target = new URL(specifier, `http://page${served}`).pathname;
      else if (specifier.startsWith("/")) target = specifier;
      if (!target || found.has(target) || entries.includes(target)) continue;
      if (!existsSync(resolve(servedDir, "." + target))) continue; // a word in a comment, not a file
      found.add(target);
      queue.push(target);
    }
  }
  return [...found].sort();
}

/** The modules the unbundled tree loads at start, from /src/main.js. */
export const startupModules = (servedDir) => staticModules(servedDir, [SOURCE_ENTRY]);

// esbuild gives every set of entry points that share modules a chunk of its own, which would
// spread the start over dozens of small files. Every chunk loaded on first use therefore also
// imports the whole start-up module set, so the start lands in one chunk shared by all (plus the
// few lines of main.js); the chunks fetched later hold only what the start does not.
function startupInOneChunk(out, entryFiles) {
  const startup = startupModules(out).filter((path) => path.startsWith("/src/")).map((path) => resolve(out, "." + path));
  const startupSet = new Set(startup);
  const lazyEntries = new Set(entryFiles);
  return {
    name: "startup-in-one-chunk",
    setup(buildApi) {
      buildApi.onResolve({ filter: /^vaelmoor-startup$/ }, () => ({ path: "startup", namespace: "vaelmoor-startup" }));
      buildApi.onLoad({ filter: /.*/, namespace: "vaelmoor-startup" }, () => ({
        contents: startup.map((file) => `import ${JSON.stringify(file)};`).join("\n"),
        resolveDir: out,
        loader: "js",
      }));
      buildApi.onResolve({ filter: /^\.\.?\//, namespace: "file" }, (args) => {
        if (args.kind === "dynamic-import") lazyEntries.add(resolve(args.resolveDir, args.path));
        return undefined;
      });
      buildApi.onLoad({ filter: /\.js$/, namespace: "file" }, (args) => {
        if (!lazyEntries.has(args.path) || startupSet.has(args.path)) return undefined;
        // Appended, so the source map's lines stay those of the file.
        return { contents: `${readFileSync(args.path, "utf8")}\nimport "vaelmoor-startup";\n`, loader: "js" };
      });
    },
  };
}

// The client for players: main.js and the chunk it imports statically make the start-up
// bundle; every import() in the sources becomes a chunk fetched on first use. The import map's
// names stay outside, served from /vendor/ as they are. Bundled from the staged copy, so the
// source maps name the served /src/ files.
// The rule module paths other parts name (the files under utils/ and data/backgroundTables.js,
// which only re-export) are bundle entries too, served under /app/ at the same relative paths:
// there they are the running page's own modules, where /src/ would load a second, separate copy.
// (The screens' named paths stay under /src/ only: entries that reach the screens would split
// the start over many files.)
export function namedModuleFiles(out) {
  const src = resolve(out, "src");
  const inFolder = (folder) =>
    readdirSync(resolve(src, folder), { withFileTypes: true })
      .filter((entry) => entry.isFile() && entry.name.endsWith(".js"))
      .map((entry) => resolve(src, folder, entry.name));
  return [...inFolder("utils"), resolve(src, "data", "backgroundTables.js")].sort();
}

export async function bundleClient(out) {
  const entryFiles = [resolve(out, "." + SOURCE_ENTRY), ...namedModuleFiles(out)];
  const result = await build({
    absWorkingDir: out,
    entryPoints: entryFiles,
    outbase: resolve(out, "src"),
    outdir: resolve(out, BUNDLE_FOLDER),
    entryNames: "[dir]/[name]",
    chunkNames: "chunks/[name]-[hash]",
    bundle: true,
    splitting: true,
    format: "esm",
    platform: "browser",
    target: "es2022",
    external: Object.keys(readBareImports(out)),
    minify: true,
    // The runtime tells component instances apart by their function names.
    keepNames: true,
    sourcemap: "linked",
    sourcesContent: false,
    legalComments: "none",
    metafile: true,
    logLevel: "warning",
    plugins: [startupInOneChunk(out, entryFiles)],
  });
  return result.metafile;
}

const servedPathOf = (out, file) => "/" + relative(out, resolve(out, file)).split(sep).join("/");

/**
 * What the bundle's outputs are, as served paths: `startup` (the entry and every chunk it
 * imports statically), `lazy` (chunks only an import() reaches), and for each chunk the source
 * modules it holds.
 */
export function bundleLayout(out, metafile) {
  const chunks = new Map();
  for (const [file, output] of Object.entries(metafile.outputs)) {
    if (file.endsWith(".map")) continue;
    chunks.set(servedPathOf(out, file), {
      imports: output.imports.filter((entry) => !entry.external).map((entry) => ({ path: servedPathOf(out, entry.path), kind: entry.kind })),
      inputs: Object.keys(output.inputs).map((input) => servedPathOf(out, input)),
    });
  }
  const startup = new Set([BUNDLE_ENTRY]);
  const queue = [BUNDLE_ENTRY];
  while (queue.length > 0) {
    for (const entry of chunks.get(queue.shift())?.imports ?? []) {
      if (entry.kind !== "import-statement" || startup.has(entry.path)) continue;
      startup.add(entry.path);
      queue.push(entry.path);
    }
  }
  const lazy = [...chunks.keys()].filter((path) => !startup.has(path)).sort();
  return { startup: [...startup].sort(), lazy, inputsOf: (path) => chunks.get(path)?.inputs ?? [], chunks };
}

// The staged page loads the bundle in place of the module tree, and names up front every file the
// start loads (the bundle's start-up files and the vendor modules they import), so the browser
// fetches them side by side. The entry itself is loaded by its own script tag.
function pointPageAtBundle(out, layout) {
  const file = resolve(out, "index.html");
  const page = readFileSync(file, "utf8");
  const withEntry = page.replace(/(<script type="module" src=")\/src\/main\.js(\?[^"]*)?"/, `$1${BUNDLE_ENTRY}$2"`);
  if (withEntry === page) throw new Error("index.html has no module script for /src/main.js to point at the bundle");
  const preloaded = [...layout.startup.filter((path) => path !== BUNDLE_ENTRY), ...staticModules(out, layout.startup).filter((path) => !layout.startup.includes(path))];
  const links = preloaded.map((path) => `<link rel="modulepreload" href="${path}">`).join("\n");
  // Right after the import map: a module fetch may not start before it.
  const staged = withEntry.replace(/(<script type="importmap">[\s\S]*?<\/script>\n)/, `$1${links}\n`);
  if (staged === withEntry) throw new Error("index.html has no import map to place the module preloads after");
  writeFileSync(file, staged);
}

function kilobytes(file) {
  return (statSync(file).size / 1024).toFixed(0) + " KB";
}

function totalKilobytes(out, paths) {
  return (paths.reduce((sum, path) => sum + statSync(resolve(out, "." + path)).size, 0) / 1024).toFixed(0) + " KB";
}

async function main() {
  const out = outputFolder(process.argv[2]);
  rmSync(out, { recursive: true, force: true });
  mkdirSync(out, { recursive: true });
  copyServedFiles(out);
  const layout = bundleLayout(out, await bundleClient(out));
  pointPageAtBundle(out, layout);
  buildStylesheet(out);
  await buildJsPdf(out);
  copySheetFonts(out);
  buildFavicon(out);
  console.log(
    `Staged web tree in ${relative(process.cwd(), out) || "."}: styles.css ${kilobytes(resolve(out, "styles.css"))}, ` +
      `vendor/jspdf.js ${kilobytes(resolve(out, "vendor", "jspdf.js"))}, ` +
      `start-up bundle ${layout.startup.length} files ${totalKilobytes(out, layout.startup)}, ${layout.lazy.length} chunks on first use ${totalKilobytes(out, layout.lazy)}, sheet fonts ` +
      Object.values(FONT_FILES).map((file) => kilobytes(resolve(out, "assets", "fonts", file))).join(" + "),
  );
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  main().catch((error) => {
    console.error(`build-web: ${error.message}`);
    process.exit(1);
  });
}
