"""Calls per second of python3-zeep calling add on the Calculator's SOAP service, for
comparison with composite references over SOAP. Usage: ws_reference_zeep.py WSDL ADDRESS [SECONDS]"""
import sys
import time

import zeep


def main():
    wsdl, address = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 3.0
    service = zeep.Client(wsdl).create_service(
        "{http://sample/calculator}CalculatorSoap11Binding", address)
    if service.add(a=40.5, b=1.5) != 42:
        sys.exit("wrong sum")
    calls = 0
    start = time.perf_counter()
    while time.perf_counter() - start < seconds:
        service.add(a=40.5, b=1.5)
        calls += 1
    elapsed = time.perf_counter() - start
    print("zeep add, sequential: %.0f calls/s (%d calls in %.1f s)" % (calls / elapsed, calls, elapsed))


if __name__ == "__main__":
    main()
