// Offline build: there is no canvas export; callers fall back to the data-built PDF.
export async function toPng() {
  throw new Error("Offline canvas export helper unavailable");
}
