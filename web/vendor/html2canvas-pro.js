// Offline build: there is no canvas export; callers fall back to the data-built PDF.
export default async function html2canvas() {
  throw new Error("Offline canvas export helper unavailable");
}
