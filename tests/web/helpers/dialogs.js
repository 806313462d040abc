// The page's prompt, confirm and alert boxes, scripted for one call: answers are taken in order
// and every box shown is recorded as [kind, message] (prompts also with their default answer).
// An exhausted prompt answers undefined (the box closed), an exhausted confirm false... unless
// `strict`, where an unexpected prompt fails the test.
export function withDialogs({ prompts = [], confirms = [], strict = false } = {}, run) {
  const calls = [];
  const answers = { prompt: [...prompts], confirm: [...confirms] };
  const saved = { prompt: globalThis.prompt, confirm: globalThis.confirm, alert: globalThis.alert };
  globalThis.prompt = (message, defaultAnswer) => {
    calls.push(["prompt", message, defaultAnswer]);
    if (strict && answers.prompt.length === 0) throw new Error(`unexpected question: ${message}`);
    return answers.prompt.shift();
  };
  globalThis.confirm = (message) => {
    calls.push(["confirm", message]);
    return answers.confirm.length > 0 ? answers.confirm.shift() : false;
  };
  globalThis.alert = (message) => calls.push(["alert", message]);
  try {
    const result = run();
    return {
      result,
      calls,
      prompts: calls.filter(([kind]) => kind === "prompt"),
      alerts: calls.filter(([kind]) => kind === "alert").map(([, message]) => message),
    };
  } finally {
    Object.assign(globalThis, saved);
  }
}

/** What a rule returned and what it told the player on the way. */
export function told(run) {
  const { result, alerts } = withDialogs({}, run);
  return { result, alerts };
}
