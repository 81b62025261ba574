// The unit tests of the browser build run under node: they see the machine's environment (VANTO_SOURCE_DIR and
// the rest that ctest sets) as the desktop's tests do. By default the program's environment is a fixed stand-in.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  for (var name in process.env) ENV[name] = process.env[name];
});
