// Small figures helpers shared by the benchmarks.

export function quantile(sorted, q) {
  return sorted[Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1)];
}

export function summary(samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  return { median: quantile(sorted, 0.5), p95: quantile(sorted, 0.95), max: sorted[sorted.length - 1] };
}

export const ms = (value) => `${value.toFixed(2)} ms`;

export const verdict = (met) => (met ? "met" : "MISSED");

/** Self time per function in a CPU profile, as "share  name" lines, hottest first. */
export function topFunctions(profile, count, rename = () => null) {
  const selfTime = new Map();
  const byId = new Map(profile.nodes.map((node) => [node.id, node]));
  for (let i = 0; i < profile.samples.length; i++) {
    const frame = byId.get(profile.samples[i]).callFrame;
    const file = frame.url ? frame.url.replace(/^.*\/\/[^/]+/, "").replace(/\?.*$/, "") : "";
    const name = rename(frame, file) || `${frame.functionName || "(anonymous)"}${file ? ` ${file}` : ""}`;
    selfTime.set(name, (selfTime.get(name) || 0) + (profile.timeDeltas[i] || 0) / 1000);
  }
  const total = [...selfTime.values()].reduce((a, b) => a + b, 0);
  return [...selfTime.entries()]
    .filter(([name]) => !name.startsWith("(idle)") && !name.startsWith("(program)"))
    .sort((a, b) => b[1] - a[1])
    .slice(0, count)
    .map(([name, time]) => `${((100 * time) / total).toFixed(1).padStart(5)} %  ${name}`);
}
