// Main-thread cost of one click (or any act), read from Chromium's performance counters like a
// keystroke's: the TaskDuration from the act until the frame after it has been drawn and the work
// queued for after that frame has run.
const COUNTERS = ["TaskDuration", "ScriptDuration", "RecalcStyleDuration", "LayoutDuration"];

async function counters(cdp) {
  const { metrics } = await cdp.send("Performance.getMetrics");
  return Object.fromEntries(metrics.filter(({ name }) => COUNTERS.includes(name)).map(({ name, value }) => [name, value]));
}

/** Per-act costs in ms; `prepare(i)` runs before the measured part, `act(i)` acts. */
export async function actCosts(page, count, act, prepare = async () => {}, warmup = 6) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Performance.enable");
  const frame = () => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
  const samples = { task: [], script: [], style: [], layout: [] };
  for (let i = 0; i < warmup + count; i++) {
    await prepare(i);
    await frame();
    const before = await counters(cdp);
    await act(i);
    await frame();
    const after = await counters(cdp);
    if (i < warmup) continue;
    const delta = (name) => (after[name] - before[name]) * 1000;
    samples.task.push(delta("TaskDuration"));
    samples.script.push(delta("ScriptDuration"));
    samples.style.push(delta("RecalcStyleDuration"));
    samples.layout.push(delta("LayoutDuration"));
  }
  await cdp.detach();
  return samples;
}

/** The centre of the first element `selector` finds, for a mouse click there. */
export async function centre(page, selector) {
  const box = await page.locator(selector).first().boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}
