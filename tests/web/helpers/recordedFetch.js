// A stand-in for fetch that records every request and answers through a responder, which may
// return a reply ({ status, body }), a promise of one, or throw like a network failure. A Blob
// body is read as the bytes it would send: `text` is what went on the wire, `body` its JSON.
export function createRecordedFetch(responder = () => ({ status: 200, body: { ok: true } })) {
  const calls = [];
  const fetch = async (url, options = {}) => {
    const call = { url, method: options.method ?? "GET", headers: options.headers ?? {}, text: options.body };
    calls.push(call);
    if (options.body instanceof Blob) {
      call.blobType = options.body.type;
      call.text = new TextDecoder().decode(await options.body.arrayBuffer());
    }
    try {
      call.body = JSON.parse(call.text);
    } catch {
      call.body = call.text;
    }
    const reply = await fetch.responder(call);
    const status = reply.status ?? 200;
    const text = typeof reply.body === "string" ? reply.body : JSON.stringify(reply.body ?? {});
    return {
      status,
      ok: status >= 200 && status < 300,
      json: async () => JSON.parse(text),
      text: async () => text,
    };
  };
  fetch.calls = calls;
  fetch.responder = responder;
  fetch.to = (path) => calls.filter((call) => call.url === path);
  return fetch;
}

// A promise with its resolve and reject at hand.
export function deferred() {
  let resolve;
  let reject;
  const promise = new Promise((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}
